#include "persist/QBFileReplace.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "rw/RWpostream.h"

void QBReplaceFile (const std::string& nativePath, const std::function<void (RWpostream&)>& write)
{
    const std::string temporary = nativePath + ".tmp" + std::to_string (::getpid());
    std::error_code error;
    {
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        if (! out)
            throw std::runtime_error ("cannot create " + temporary);
        RWpostream stream (out);
        try
        {
            write (stream);
        }
        catch (...)
        {
            out.close();
            std::filesystem::remove (temporary, error);
            throw;
        }
        stream.flush();
        out.close();
        if (! stream.good() || out.fail())
        {
            std::filesystem::remove (temporary, error);
            throw std::runtime_error ("cannot write " + temporary);
        }
    }
    std::filesystem::rename (temporary, nativePath, error);
    if (error)
    {
        std::error_code ignored;
        std::filesystem::remove (temporary, ignored);
        throw std::runtime_error ("cannot replace " + nativePath + ": " + error.message());
    }
}
