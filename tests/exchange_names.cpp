// exchange_names A B [COUNT]: exchanges the names A and B (renameat2 with
// RENAME_EXCHANGE) COUNT times, or over and over, as fast as it can, until
// it is killed:
// the uninstall's test runs the uninstall meanwhile, with A a folder of the
// install and B a link to a folder of the user's, so that each of the
// uninstall's steps may find either there, or neither, once the uninstall
// has removed the folder. Exits 2 at once, saying so,
// where the file system cannot exchange two names.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>

int main(int argc, char* argv[])
{
    if (argc != 3 && argc != 4) {
        std::fputs("usage: exchange_names A B [COUNT]\n", stderr);
        return 1;
    }
    const long count = argc == 4 ? std::atol(argv[3]) : -1;
    for (long done = 0; done != count; ++done) {
        // One of them gone, removed by the uninstall, is no reason to stop.
        if (renameat2(AT_FDCWD, argv[1], AT_FDCWD, argv[2], RENAME_EXCHANGE) != 0 && errno != ENOENT) {
            std::fprintf(stderr, "exchange_names: %s\n", std::strerror(errno));
            return errno == EINVAL || errno == ENOSYS ? 2 : 1;
        }
    }
    return 0;
}
