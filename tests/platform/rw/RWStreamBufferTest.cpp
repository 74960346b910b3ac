// The reader and the writer buffer the text in large blocks: texts larger than a block read back the same
// whatever their line ends, the standard stream is left where the reader stopped and in the state a read
// of each byte through peek and get leaves it, the written bytes reach the standard stream when each
// write returns, and a failure of the standard stream is reported wherever it falls in the held-back text.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/StreamText.h"
#include "rw/RWCString.h"
#include "rw/RWCollectableString.h"
#include "rw/RWKitClasses.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWReadError.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace
{

// What one case reads from the text.
enum class Read
{
    object,
    number,
    string,
    character
};

struct StateCase
{
    const char* name;
    std::string text;
    Read read;
    bool fails;
    std::ios::iostate state; // of the standard stream once the reader is gone
    std::string rest;        // what the standard stream still holds then
};

const StateCase stateCases[] = {
    { "ObjectFollowedByMore", ":32778\r\n\\[5\r\n\\]tail", Read::object, false, std::ios::goodbit, "tail" },
    { "ObjectAtTheEnd", ":32778\r\n\\[5\r\n\\]", Read::object, false, std::ios::goodbit, "" },
    { "NumberBeforeALineEnd", "12\r\nnext", Read::number, false, std::ios::goodbit, "\r\nnext" },
    { "NumberAtTheEnd", "12", Read::number, false, std::ios::eofbit, "" },
    { "StringFollowedByMore", "\"ab\\x20c\"\n7", Read::string, false, std::ios::goodbit, "\n7" },
    { "CharacterThenBlank", "\\] x", Read::character, false, std::ios::goodbit, " x" },
    { "StringCutShort", "\"abc", Read::string, true, std::ios::eofbit | std::ios::failbit, "" },
    { "StringCutShortAfterALineEnd", "\"abc\r\n", Read::string, true, std::ios::eofbit | std::ios::failbit, "" },
    { "NoNumberAtAll", "", Read::number, true, std::ios::eofbit | std::ios::failbit, "" },
    { "ObjectCutShort", ":32778\r\n\\[5\r\n", Read::object, true, std::ios::eofbit | std::ios::failbit, "" },
    { "NotANumber", "x1", Read::number, true, std::ios::goodbit, "x1" },
};

class StreamState : public ::testing::TestWithParam<StateCase>
{
protected:
    void SetUp() override { rwRegisterKitClasses(); }
};

TEST_P (StreamState, AsIfEachByteWereTakenOnItsOwn)
{
    const StateCase& c = GetParam();
    std::istringstream in (c.text, std::ios::binary);
    bool failed = false;
    {
        RWpistream reader (in);
        try
        {
            switch (c.read)
            {
                case Read::object:
                    delete rwReadObject (reader);
                    break;
                case Read::number:
                {
                    int n = 0;
                    reader >> n;
                    EXPECT_EQ (n, 12);
                    break;
                }
                case Read::string:
                {
                    std::string s;
                    reader.getString (s);
                    EXPECT_EQ (s, "ab c");
                    break;
                }
                case Read::character:
                {
                    char ch = 0;
                    reader >> ch;
                    EXPECT_EQ (ch, '}');
                    break;
                }
            }
        }
        catch (const RWReadError&)
        {
            failed = true;
        }
        EXPECT_EQ (reader.fail(), c.fails);
    }
    EXPECT_EQ (failed, c.fails);
    EXPECT_EQ (in.rdstate(), c.state);
    in.clear();
    const std::string rest ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
    EXPECT_EQ (rest, c.rest);
}

INSTANTIATE_TEST_SUITE_P (Cases, StreamState, ::testing::ValuesIn (stateCases),
                          [] (const auto& testParam) { return std::string (testParam.param.name); });

// Two readers one after the other on one standard stream each take their own object.
TEST (StreamBuffer, ReadersOneAfterTheOtherShareTheStream)
{
    rwRegisterKitClasses();
    const RWCollectableString first ("first");
    const RWCollectableString second ("second");
    std::istringstream in (streamtext::write (&first) + "\r\n" + streamtext::write (&second), std::ios::binary);
    for (const char* expected : { "first", "second" })
    {
        RWpistream reader (in);
        std::unique_ptr<RWCollectableString> read (rwReadAs<RWCollectableString> (reader));
        ASSERT_TRUE (read);
        EXPECT_EQ (*read, RWCString (expected));
    }
}

// A list of texts with every byte value, of lengths that put the block boundaries at every kind of place
// (inside escapes, between CR and LF, inside numbers and frames).
struct BigList
{
    BigList()
    {
        rwRegisterKitClasses();
        for (int i = 0; i < 3000; ++i)
        {
            std::string text;
            for (int k = 0; k < i % 97; ++k)
                text.push_back (static_cast<char> ((i * 31 + k * 7) % 256));
            list.insert (new RWCollectableString (text));
        }
    }
    ~BigList() { list.clearAndDestroy(); }
    RWOrdered list;
};

enum class Form
{
    asWritten,
    bareLf,
    extraLineEnds
};

std::string inForm (const std::string& written, Form form)
{
    switch (form)
    {
        case Form::asWritten:
            return written;
        case Form::bareLf:
        {
            std::string lf;
            for (std::size_t i = 0; i < written.size(); ++i)
                if (! (written[i] == '\r' && i + 1 < written.size() && written[i + 1] == '\n'))
                    lf.push_back (written[i]);
            return lf;
        }
        case Form::extraLineEnds:
            return streamtext::wrapEverywhere (written);
    }
    return written;
}

class BigText : public ::testing::TestWithParam<Form>
{
};

TEST_P (BigText, ReadsBackAcrossTheBlocks)
{
    const BigList big;
    const std::string written = streamtext::write (&big.list);
    ASSERT_GT (written.size(), 3u * 64 * 1024);
    std::istringstream in (inForm (written, GetParam()), std::ios::binary);
    RWpistream reader (in);
    std::unique_ptr<RWOrdered> read (rwReadAs<RWOrdered> (reader));
    ASSERT_TRUE (read);
    ASSERT_EQ (read->entries(), big.list.entries());
    for (std::size_t i = 0; i < read->entries(); ++i)
        ASSERT_TRUE (read->at (i)->isEqual (big.list.at (i))) << "entry " << i;
    read->clearAndDestroy();
}

INSTANTIATE_TEST_SUITE_P (Forms, BigText, ::testing::Values (Form::asWritten, Form::bareLf, Form::extraLineEnds),
                          [] (const auto& testParam) {
                              switch (testParam.param)
                              {
                                  case Form::asWritten:
                                      return std::string ("AsWritten");
                                  case Form::bareLf:
                                      return std::string ("BareLf");
                                  case Form::extraLineEnds:
                                      return std::string ("ExtraLineEnds");
                              }
                              return std::string ("Unknown");
                          });

// Every prefix of a text longer than a block fails the read.
TEST (StreamBuffer, ABigTextCutAnywhereFails)
{
    const BigList big;
    const std::string written = streamtext::write (&big.list);
    for (std::size_t n : { std::size_t { 0 }, std::size_t { 65535 }, std::size_t { 65536 }, std::size_t { 65537 },
                           written.size() / 2, written.size() - 1 })
    {
        std::istringstream in (written.substr (0, n), std::ios::binary);
        RWpistream reader (in);
        EXPECT_THROW (rwReadObject (reader), RWReadError) << "prefix of " << n << " bytes";
        EXPECT_TRUE (reader.fail());
    }
}

// The bytes are in the standard stream when a write returns: an object larger than the writer's buffer,
// and values written outside any object.
TEST (StreamBuffer, WrittenBytesReachTheStreamWhenAWriteReturns)
{
    std::ostringstream values (std::ios::binary);
    RWpostream valueWriter (values);
    valueWriter << 7;
    EXPECT_EQ (values.str(), "7\r\n");
    valueWriter.putString ("a b", 3);
    EXPECT_EQ (values.str(), "7\r\n\"a\\x20b\"");

    const BigList big;
    std::ostringstream out (std::ios::binary);
    RWpostream writer (out);
    writer << &big.list;
    EXPECT_EQ (out.str(), streamtext::write (&big.list));
    EXPECT_TRUE (writer.good());
}

// A stream that cannot take the bytes is reported by good() once the write has returned.
TEST (StreamBuffer, AFailedStreamIsReported)
{
    std::ostringstream out (std::ios::binary);
    out.setstate (std::ios::badbit);
    RWpostream writer (out);
    const RWCollectableString text ("text");
    writer << &text;
    EXPECT_FALSE (writer.good());
}

// A stream buffer with room for a given number of bytes, as a disk that fills up: it keeps what it takes
// and refuses the rest; its sync can fail as well.
class FillingBuffer : public std::streambuf
{
public:
    FillingBuffer (std::size_t room, bool syncFails) : room_ (room), syncFails_ (syncFails) {}
    const std::string& taken() const { return taken_; }

protected:
    int_type overflow (int_type c) override
    {
        if (traits_type::eq_int_type (c, traits_type::eof()))
            return traits_type::not_eof (c);
        const char one = traits_type::to_char_type (c);
        return xsputn (&one, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn (const char* s, std::streamsize n) override
    {
        const std::size_t piece = std::min (static_cast<std::size_t> (n), room_ - taken_.size());
        taken_.append (s, piece);
        return static_cast<std::streamsize> (piece);
    }
    int sync() override { return syncFails_ ? -1 : 0; }

private:
    std::size_t room_;
    bool syncFails_;
    std::string taken_;
};

enum class Written
{
    smallObject, // one string object, far smaller than the writer's buffer
    bigObject,   // a list several times the writer's buffer
    values,      // a number and a string outside any object
};

struct FailureCase
{
    const char* name;
    Written written;
    // Bytes the stream takes: from the start, or (when negative) fewer than the whole text by so many.
    long long room;
    bool syncFails;
    bool exceptions; // the standard stream throws on badbit
    bool goodAfterWrite;
    bool goodAfterFlush;
};

constexpr long long unlimited = 1LL << 40;

const FailureCase failureCases[] = {
    { "SmallObjectFits", Written::smallObject, unlimited, false, false, true, true },
    { "BigObjectFits", Written::bigObject, unlimited, false, false, true, true },
    { "ValuesFit", Written::values, unlimited, false, false, true, true },
    { "SmallObjectOnAFullDisk", Written::smallObject, 0, false, false, false, false },
    { "SmallObjectLastByteRefused", Written::smallObject, -1, false, false, false, false },
    { "BigObjectFullWithinTheFirstBlock", Written::bigObject, 100, false, false, false, false },
    { "BigObjectFullAfterTheFirstBlock", Written::bigObject, 64 * 1024 + 100, false, false, false, false },
    { "BigObjectLastByteRefused", Written::bigObject, -1, false, false, false, false },
    { "ValuesOnAFullDisk", Written::values, 0, false, false, false, false },
    { "ValuesLastByteRefused", Written::values, -1, false, false, false, false },
    { "SyncFails", Written::smallObject, unlimited, true, false, true, false },
    { "ThrowingStreamBigObjectFull", Written::bigObject, 64 * 1024 + 100, false, true, false, false },
};

class WriteFailure : public ::testing::TestWithParam<FailureCase>
{
};

// A failure of the standard stream is reported by good() once the write (or the flush) has returned,
// wherever it falls in the buffered text, and raised when the stream raises; the bytes the stream took
// are the text's beginning.
TEST_P (WriteFailure, IsReportedAndNotTakenForSuccess)
{
    const FailureCase& c = GetParam();
    rwRegisterKitClasses();
    const RWCollectableString small ("a text of a few words");
    const BigList big;
    const auto write = [&] (RWpostream& writer) {
        switch (c.written)
        {
            case Written::smallObject:
                writer << &small;
                break;
            case Written::bigObject:
                writer << &big.list;
                break;
            case Written::values:
                writer << 12345;
                writer.putString ("words and more", 14);
                break;
        }
    };
    std::ostringstream whole (std::ios::binary);
    {
        RWpostream reference (whole);
        write (reference);
    }
    const std::string text = whole.str();
    ASSERT_FALSE (text.empty());
    const auto room = static_cast<std::size_t> (c.room < 0 ? static_cast<long long> (text.size()) + c.room : c.room);

    FillingBuffer disk (room, c.syncFails);
    std::ostream out (&disk);
    if (c.exceptions)
        out.exceptions (std::ios::badbit);
    RWpostream writer (out);
    bool raised = false;
    try
    {
        write (writer);
    }
    catch (const std::ios_base::failure&)
    {
        raised = true;
    }
    EXPECT_EQ (raised, c.exceptions && ! c.goodAfterWrite);
    EXPECT_EQ (writer.good(), c.goodAfterWrite);
    if (! c.exceptions)
    {
        writer.flush();
        EXPECT_EQ (writer.good(), c.goodAfterFlush);
    }
    EXPECT_EQ (disk.taken(), text.substr (0, std::min (room, text.size())));
}

INSTANTIATE_TEST_SUITE_P (Cases, WriteFailure, ::testing::ValuesIn (failureCases),
                          [] (const auto& testParam) { return std::string (testParam.param.name); });

// A real full disk: the file stream's own buffer holds the text back until its flush fails.
TEST (StreamBuffer, AFullDeviceIsReported)
{
    std::ofstream out ("/dev/full", std::ios::binary);
    if (! out)
        GTEST_SKIP() << "no /dev/full here";
    RWpostream writer (out);
    const RWCollectableString text ("text");
    writer << &text;
    writer.flush();
    EXPECT_FALSE (writer.good());
}

} // namespace
