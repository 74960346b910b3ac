#include "persist/QBFileReplace.h"

#include "files/ZYFileReplace.h"
#include "rw/RWpostream.h"

void QBReplaceFile (const std::string& nativePath, const std::function<void (RWpostream&)>& write)
{
    // A failed write leaves the stream failed, which zyReplaceFile reports.
    zyReplaceFile (nativePath, [&] (std::ostream& out) {
        RWpostream stream (out);
        write (stream);
        stream.flush();
    });
}
