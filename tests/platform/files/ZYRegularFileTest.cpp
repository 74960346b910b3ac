// Opening files to read them: regular files (and links to them) open; FIFOs, devices, sockets and folders
// are refused on the opened descriptor without waiting.

#include "files/ZYRegularFile.h"
#include "files/ZYRegularFileStream.h"

#include <gtest/gtest.h>

#include "support/FifoGuard.h"
#include "support/FileText.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace
{

// Fixture giving each test an empty scratch folder under the system temporary folder, removed
// again after the test.
class Folder : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep concurrent runs and each parameter row apart.
        // remove_all first clears anything left from an earlier run with the same name.
        folder_ = fs::temp_directory_path()
                  / ("zy-regular-" + std::to_string (::getpid()) + "-"
                     + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all (folder_);
        fs::create_directories (folder_);
    }
    void TearDown() override { fs::remove_all (folder_); }

    // Builds the full path of name inside the scratch folder.
    std::string path (const char* name) const { return (folder_ / name).string(); }
    void write (const char* name, const std::string& bytes) const { filetext::writeFile (folder_ / name, bytes); }

    fs::path folder_;
};

// What the test places at the path named "target" before opening it.
enum class Plant
{
    file,
    linkToFile,
    linkToLinkToFile,
    nothing,
    danglingLink,
    fifo,
    linkToFifo,
    folder,
    linkToFolder,
    device,
    socket,
};

// One row: the thing planted, the status it must produce, and the failure text expected; nullptr
// skips the text check.
struct OpenCase
{
    const char* name;
    Plant plant;
    ZYRegularFile::Status status;
    const char* failure;
};

class OpenAt : public Folder, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P (OpenAt, OnlyRegularFilesOpen)
{
    const OpenCase& c = GetParam();
    const std::string target = path ("target");
    // A regular file "file" is always written so the link cases have a real target holding the
    // expected 17 bytes.
    write ("file", "bytes of the file");
    // Held outside the switch so the FIFO lives until after the open attempt, when readerWasStuck
    // is checked.
    std::unique_ptr<FifoGuard> fifo;
    // -1 means no socket; only the socket case sets it, and it is closed at the end.
    int socket = -1;
    switch (c.plant)
    {
        case Plant::file:
            write ("target", "bytes of the file");
            break;
        case Plant::linkToFile:
            fs::create_symlink (path ("file"), target);
            break;
        case Plant::linkToLinkToFile:
            fs::create_symlink (path ("file"), path ("link"));
            fs::create_symlink (path ("link"), target);
            break;
        case Plant::nothing:
            break;
        case Plant::danglingLink:
            // Points at a name that is never created, so the link resolves to nothing.
            fs::create_symlink (path ("gone"), target);
            break;
        case Plant::fifo:
            fifo = std::make_unique<FifoGuard> (target);
            ASSERT_TRUE (fifo->made());
            break;
        case Plant::linkToFifo:
            fifo = std::make_unique<FifoGuard> (path ("fifo"));
            ASSERT_TRUE (fifo->made());
            fs::create_symlink (path ("fifo"), target);
            break;
        case Plant::folder:
            fs::create_directory (target);
            break;
        case Plant::linkToFolder:
            // Links to the scratch folder itself, which is a directory.
            fs::create_symlink (folder_, target);
            break;
        case Plant::device:
            // Links to the existing /dev/null character device instead of creating a device node.
            fs::create_symlink ("/dev/null", target);
            break;
        case Plant::socket:
        {
            // Binding an AF_UNIX stream socket to the path creates a socket file there.
            socket = ::socket (AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address {};
            address.sun_family = AF_UNIX;
            // Strictly less leaves at least one zero byte after the copied path, since the address
            // was zero-initialised and copy writes no terminator.
            ASSERT_LT (target.size(), sizeof address.sun_path);
            target.copy (address.sun_path, target.size());
            ASSERT_EQ (::bind (socket, reinterpret_cast<const sockaddr*> (&address), sizeof address), 0);
            break;
        }
    }

    {
        // Scoped block so the file object is destroyed before the FIFO and socket checks below.
        ZYRegularFile file (target);
        EXPECT_EQ (file.status(), c.status);
        EXPECT_EQ (file.isOpen(), c.status == ZYRegularFile::Status::open);
        if (c.failure != nullptr)
        {
            // For the open rows the expected text is "", so a successful open must report an empty
            // failure.
            EXPECT_EQ (file.failure(), c.failure);
        }
        std::string bytes;
        // readAll succeeds only on an opened file and leaves bytes empty otherwise.
        EXPECT_EQ (file.readAll (bytes), file.isOpen());
        EXPECT_EQ (bytes, file.isOpen() ? "bytes of the file" : "");
        if (file.isOpen())
        {
            // 17 is the length of "bytes of the file"; for links this is the size of the file they
            // reach.
            EXPECT_EQ (file.size(), 17);
        }
    }
    if (fifo != nullptr)
    {
        EXPECT_FALSE (fifo->readerWasStuck());
    }
    if (socket >= 0)
        ::close (socket);
}

// The name generator uses each row's name, so results read as OnlyRegularFilesOpen/LinkToFifo and
// so on.
INSTANTIATE_TEST_SUITE_P (
    Table, OpenAt,
    ::testing::Values (
        OpenCase { "File", Plant::file, ZYRegularFile::Status::open, "" },
        OpenCase { "LinkToFile", Plant::linkToFile, ZYRegularFile::Status::open, "" },
        OpenCase { "LinkToLinkToFile", Plant::linkToLinkToFile, ZYRegularFile::Status::open, "" },
        OpenCase { "Nothing", Plant::nothing, ZYRegularFile::Status::missing, "no such file" },
        OpenCase { "DanglingLink", Plant::danglingLink, ZYRegularFile::Status::missing, "no such file" },
        OpenCase { "Fifo", Plant::fifo, ZYRegularFile::Status::notRegular, "not a regular file" },
        OpenCase { "LinkToFifo", Plant::linkToFifo, ZYRegularFile::Status::notRegular, "not a regular file" },
        OpenCase { "Folder", Plant::folder, ZYRegularFile::Status::notRegular, "not a regular file" },
        OpenCase { "LinkToFolder", Plant::linkToFolder, ZYRegularFile::Status::notRegular, "not a regular file" },
        OpenCase { "Device", Plant::device, ZYRegularFile::Status::notRegular, "not a regular file" },
        // A socket does not even open (ENXIO).
        OpenCase { "Socket", Plant::socket, ZYRegularFile::Status::failed, nullptr }),
    [] (const ::testing::TestParamInfo<OpenCase>& row) { return std::string (row.param.name); });

TEST_F (Folder, AnEmptyPathIsMissing)
{
    // An empty path gives missing, the same status as a path that names nothing.
    EXPECT_EQ (ZYRegularFile ("").status(), ZYRegularFile::Status::missing);
}

// The stream reads what the file holds, in pieces of any size, and seeks (the object stream's reader gives
// back what it read ahead by seeking back).
TEST_F (Folder, TheStreamReadsAndSeeks)
{
    // Byte i is 'a' + i % 26, so the expected byte at any position is text[i].
    std::string text;
    for (int i = 0; i < 20000; ++i)
        text += static_cast<char> ('a' + i % 26);
    write ("text", text);

    ZYRegularFileStream in (path ("text"));
    ASSERT_TRUE (in.good());
    // get() consumes text[0]; sgetn then reads positions 1 to 9000, leaving the next get at 9001.
    EXPECT_EQ (in.get(), 'a');
    char block[9000];
    EXPECT_EQ (in.rdbuf()->sgetn (block, sizeof block), static_cast<std::streamsize> (sizeof block));
    EXPECT_EQ (std::string (block, sizeof block), text.substr (1, sizeof block));
    EXPECT_EQ (in.get(), text[9001]);
    // After reading 9001 the position is 9002; moving back 2 lands on 9000.
    in.rdbuf()->pubseekoff (-2, std::ios::cur, std::ios::in);
    EXPECT_EQ (in.get(), text[9000]);
    // 19999 is the last byte; the get after it hits end of file and sets eofbit.
    in.seekg (19999);
    EXPECT_EQ (in.get(), text[19999]);
    EXPECT_EQ (in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE (in.eof());
}

TEST_F (Folder, TheStreamOfARefusedFileHasFailed)
{
    // Declared outside the stream's block so it outlives the stream and can report afterwards.
    FifoGuard fifo (path ("fifo"));
    ASSERT_TRUE (fifo.made());
    {
        ZYRegularFileStream in (path ("fifo"));
        // The stream has failed from construction; file() exposes the refused file's status, and
        // reads return eof.
        EXPECT_TRUE (in.fail());
        EXPECT_EQ (in.file().failure(), "not a regular file");
        EXPECT_EQ (in.get(), std::char_traits<char>::eof());
    }
    EXPECT_FALSE (fifo.readerWasStuck());
}

} // namespace
