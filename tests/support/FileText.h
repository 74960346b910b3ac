#pragma once
// Whole files as bytes, for tests that plant files and compare them afterwards.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace filetext
{

// The file's bytes; empty when it cannot be read.
inline std::string readFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return std::string (std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>());
}

// Creates or truncates the file and writes the bytes.
inline void writeFile (const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out (path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace filetext
