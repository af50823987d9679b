#include "outside/StandardDescriptors.h"

#include <fcntl.h>

#include "system/SysCalls.h"

void OpenStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (Sys.Fcntl(fd, F_GETFD, 0) >= 0) continue;
        // open takes the lowest free number, which is fd itself.
        const int opened = Sys.Open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) Sys.Close(opened);
    }
}
