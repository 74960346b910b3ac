#include "files/ZYFileReplace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <stdexcept>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Names tried before giving up: each is new and random, so a clash is all but impossible unless
// someone fills the folder with names on purpose.
constexpr int namesTried = 100;

std::string randomSuffix()
{
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick (0, sizeof letters - 2);
    std::string suffix (12, ' ');
    for (char& c : suffix)
        c = letters[pick (source)];
    return suffix;
}

std::string systemReason()
{
    return std::strerror (errno);
}

// Unbuffered: the writers that use it gather their text in large pieces themselves.
class DescriptorBuffer : public std::streambuf
{
public:
    explicit DescriptorBuffer (int descriptor) : descriptor_ (descriptor) {}
    int error() const { return error_; }

protected:
    int_type overflow (int_type c) override
    {
        if (traits_type::eq_int_type (c, traits_type::eof()))
            return traits_type::not_eof (c);
        const char one = traits_type::to_char_type (c);
        return xsputn (&one, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn (const char* bytes, std::streamsize n) override
    {
        std::streamsize done = 0;
        while (done < n && error_ == 0)
        {
            const ssize_t put = ::write (descriptor_, bytes + done, static_cast<std::size_t> (n - done));
            if (put > 0)
                done += put;
            else if (put < 0 && errno == EINTR)
                continue;
            else
                error_ = put < 0 ? errno : EIO;
        }
        return done;
    }

private:
    int descriptor_;
    int error_ = 0;
};

// The temporary file of one replacement: removed unless it has taken the target's place.
class TemporaryFile
{
public:
    TemporaryFile (const std::string& target, const std::function<std::string()>& nextSuffix)
    {
        // The permissions of the file replaced; 0666 for a new file, which the umask then narrows.
        struct stat old
        {
        };
        replacing_ = ::stat (target.c_str(), &old) == 0 && S_ISREG (old.st_mode);
        if (replacing_)
            mode_ = old.st_mode & 0777;

        for (int attempt = 0; attempt < namesTried && descriptor_ < 0; ++attempt)
        {
            const std::string name = target + ".tmp" + nextSuffix();
            // O_EXCL: only a file this call creates; whatever is at the name already (a link too) is left.
            const int descriptor = ::open (name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode_);
            if (descriptor >= 0)
            {
                descriptor_ = descriptor;
                path_ = name;
            }
            else if (errno != EEXIST)
            {
                throw std::runtime_error ("cannot create " + name + ": " + systemReason());
            }
        }
        if (descriptor_ < 0)
            throw std::runtime_error ("cannot create a temporary file for " + target);
    }

    ~TemporaryFile()
    {
        if (descriptor_ >= 0)
            ::close (descriptor_);
        if (! path_.empty())
            ::unlink (path_.c_str());
    }

    TemporaryFile (const TemporaryFile&) = delete;
    TemporaryFile& operator= (const TemporaryFile&) = delete;

    int descriptor() const { return descriptor_; }

    // The umask may have taken permissions away that the replaced file had: they come back before a
    // byte is written (the temporary file never has more than the old one).
    void keepPermissions()
    {
        if (replacing_ && ::fchmod (descriptor_, mode_) != 0)
            fail ("cannot set the permissions of");
    }

    [[noreturn]] void fail (const char* what)
    {
        throw std::runtime_error (std::string (what) + " " + path_ + ": " + systemReason());
    }

    // Flushes the content to the disk, closes the file and puts it in the target's place.
    void replace (const std::string& target)
    {
        if (::fsync (descriptor_) != 0)
            fail ("cannot write");
        const int descriptor = descriptor_;
        descriptor_ = -1;
        if (::close (descriptor) != 0)
            fail ("cannot write");
        if (::rename (path_.c_str(), target.c_str()) != 0)
            throw std::runtime_error ("cannot replace " + target + ": " + systemReason());
        path_.clear();
    }

private:
    bool replacing_ = false;
    mode_t mode_ = 0666;
    int descriptor_ = -1;
    std::string path_;
};

} // namespace

void zyReplaceFile (const std::string& nativePath, const std::function<void (std::ostream&)>& write)
{
    zyReplaceFile (nativePath, write, randomSuffix);
}

void zyReplaceFile (const std::string& nativePath, const std::function<void (std::ostream&)>& write,
                    const std::function<std::string()>& nextSuffix)
{
    if (nativePath.empty())
        throw std::runtime_error ("no file to replace");
    TemporaryFile temporary (nativePath, nextSuffix);
    temporary.keepPermissions();
    DescriptorBuffer buffer (temporary.descriptor());
    std::ostream out (&buffer);
    write (out);
    out.flush();
    if (! out.good() || buffer.error() != 0)
    {
        errno = buffer.error() != 0 ? buffer.error() : EIO;
        temporary.fail ("cannot write");
    }
    temporary.replace (nativePath);
}
