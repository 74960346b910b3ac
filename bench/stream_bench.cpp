// Reading and writing the object stream's text form, against a bare standard stream going over the same
// bytes one character at a time in the same run:
//   a list of 400,000 strings read, against an istream peek/get loop over its text;
//   a dictionary of 200,000 string -> int pairs read, against the same loop over its text;
//   the list of strings written, against an ostream put loop writing the same text.
// The writes go to a stream that keeps only its last 64 KiB, so that both measure the writing rather than
// the growth of a string holding 20 MB.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>

#include "RatioReporter.h"
#include "rw/RWCollectableInt.h"
#include "rw/RWCollectableString.h"
#include "rw/RWHashDictionary.h"
#include "rw/RWKitClasses.h"
#include "rw/RWObjectIO.h"
#include "rw/RWOrdered.h"
#include "rw/RWpistream.h"
#include "rw/RWpostream.h"

namespace
{

constexpr int listLength = 400000;
constexpr int dictionaryPairs = 200000;

// Texts of the kind a library holds: names with blanks and digits.
std::string entryText (int i)
{
    char text[64];
    std::snprintf (text, sizeof text, "Kaida %06d teentaal-dhin%d", i, i % 10);
    return text;
}

std::string writeText (const RWCollectable* obj)
{
    std::ostringstream out (std::ios::binary);
    RWpostream stream (out);
    stream << obj;
    stream.flush();
    return out.str();
}

struct StringList
{
    StringList()
    {
        rwRegisterKitClasses();
        for (int i = 0; i < listLength; ++i)
            list.insert (new RWCollectableString (entryText (i)));
        text = writeText (&list);
    }
    ~StringList() { list.clearAndDestroy(); }
    RWOrdered list;
    std::string text;
};

struct Dictionary
{
    Dictionary()
    {
        rwRegisterKitClasses();
        RWHashDictionary dictionary;
        for (int i = 0; i < dictionaryPairs; ++i)
            dictionary.insertKeyAndValue (new RWCollectableString (entryText (i)), new RWCollectableInt (i));
        text = writeText (&dictionary);
        dictionary.clearAndDestroy();
    }
    std::string text;
};

const StringList& stringList()
{
    static StringList list;
    return list;
}

const std::string& dictionaryText()
{
    static Dictionary dictionary;
    return dictionary.text;
}

// An output stream buffer that copies the bytes into a 64 KiB area, reused, and counts them.
class Sink : public std::streambuf
{
public:
    Sink() { setp (area_, area_ + sizeof area_); }
    std::size_t count() const { return counted_ + static_cast<std::size_t> (pptr() - pbase()); }

protected:
    int_type overflow (int_type c) override
    {
        counted_ += static_cast<std::size_t> (pptr() - pbase());
        setp (area_, area_ + sizeof area_);
        if (! traits_type::eq_int_type (c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type (c);
            pbump (1);
        }
        return traits_type::not_eof (c);
    }

    std::streamsize xsputn (const char* s, std::streamsize n) override
    {
        for (std::streamsize done = 0; done < n;)
        {
            if (pptr() == epptr())
                overflow (traits_type::eof());
            const std::streamsize room = epptr() - pptr();
            const std::streamsize piece = n - done < room ? n - done : room;
            std::memcpy (pptr(), s + done, static_cast<std::size_t> (piece));
            pbump (static_cast<int> (piece));
            done += piece;
        }
        return n;
    }

private:
    char area_[64 * 1024];
    std::size_t counted_ = 0;
};

// The reference: every byte through istream::peek and istream::get.
void peekGetLoop (benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        std::istringstream in (text, std::ios::binary);
        unsigned sum = 0;
        for (int c = in.peek(); c != std::char_traits<char>::eof(); c = in.peek())
            sum += static_cast<unsigned> (in.get());
        benchmark::DoNotOptimize (sum);
    }
    state.SetBytesProcessed (static_cast<long long> (state.iterations()) * static_cast<long long> (text.size()));
}

template <class C>
void readCollection (benchmark::State& state, const std::string& text, std::size_t entries)
{
    for (auto _ : state)
    {
        std::istringstream in (text, std::ios::binary);
        RWpistream stream (in);
        std::unique_ptr<C> read (rwReadAs<C> (stream));
        if (! read || read->entries() != entries)
        {
            state.SkipWithError ("the text did not read back");
            return;
        }
        state.PauseTiming();
        read->clearAndDestroy();
        read.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed (static_cast<long long> (state.iterations()) * static_cast<long long> (text.size()));
}

void BM_ReadStrings (benchmark::State& state)
{
    readCollection<RWOrdered> (state, stringList().text, listLength);
}

void BM_ReadStringsReference (benchmark::State& state)
{
    peekGetLoop (state, stringList().text);
}

void BM_ReadDictionary (benchmark::State& state)
{
    readCollection<RWHashDictionary> (state, dictionaryText(), dictionaryPairs);
}

void BM_ReadDictionaryReference (benchmark::State& state)
{
    peekGetLoop (state, dictionaryText());
}

void BM_WriteStrings (benchmark::State& state)
{
    const StringList& strings = stringList();
    for (auto _ : state)
    {
        Sink sink;
        std::ostream out (&sink);
        RWpostream stream (out);
        stream << &strings.list;
        stream.flush();
        if (sink.count() != strings.text.size())
        {
            state.SkipWithError ("the writer wrote another text");
            return;
        }
    }
    state.SetBytesProcessed (static_cast<long long> (state.iterations())
                             * static_cast<long long> (strings.text.size()));
}

// The reference: every byte through ostream::put.
void BM_WriteStringsReference (benchmark::State& state)
{
    const std::string& text = stringList().text;
    for (auto _ : state)
    {
        Sink sink;
        std::ostream out (&sink);
        for (char c : text)
            out.put (c);
        benchmark::DoNotOptimize (sink.count());
    }
    state.SetBytesProcessed (static_cast<long long> (state.iterations()) * static_cast<long long> (text.size()));
}

BENCHMARK (BM_ReadStrings)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadStringsReference)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadDictionary)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_ReadDictionaryReference)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WriteStrings)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_WriteStringsReference)->Unit (benchmark::kMillisecond);

} // namespace

int main (int argc, char** argv)
{
    return zybench::runWithRatios (argc, argv,
                                   {
                                       { "read 400,000 strings / istream peek+get", "BM_ReadStrings",
                                         "BM_ReadStringsReference", "bytes_per_second" },
                                       { "read 200,000 pairs / istream peek+get", "BM_ReadDictionary",
                                         "BM_ReadDictionaryReference", "bytes_per_second" },
                                       { "write 400,000 strings / ostream put", "BM_WriteStrings",
                                         "BM_WriteStringsReference", "bytes_per_second" },
                                   });
}
