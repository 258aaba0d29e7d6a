// sag_uninstall RECORD: removes what cmake --install wrote, as the install
// record names it (cmake/InstallRecord.cmake), and nothing else: the files
// first, each only while it holds what the install wrote there; then the
// folders that are empty, the deepest first; then the record, once nothing
// it names is left.
//
// Every place is reached from the root folder one name at a time, through
// folder handles opened without following a link, and removed with
// unlinkat from the folder so reached: a folder of the install that is a
// link now, even one swapped in while this runs, leads it nowhere. Where a
// file of the install is a link now, the link goes, never what it leads
// to. A file is opened only once it is known to be a regular file, never a
// FIFO or a device, and it must still be the file that was hashed when it
// goes. Nothing is removed recursively.
//
// What it leaves is named, with why, and it then exits 1 and keeps the
// record; so it does where it could not remove what it should have (run
// without the rights the install had). A folder that is not empty stays,
// named, and that is all.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sha256.h"

namespace {

// The largest record read, some thousands of installs without an
// uninstall; nothing is removed after a larger one.
constexpr int recordCapacity = 1 << 20;
constexpr int entryCapacity = 1 << 13;

struct Entry {
    bool folder;
    const char* path;  // absolute, through no '.' or '..', 0-terminated
    char hash[65];     // a file's: the SHA-256 of what the install wrote
};

char recordText[recordCapacity + 1];
char paths[recordCapacity];
Entry entries[entryCapacity];
unsigned char chunk[1 << 16];
int removed = 0;
int leftAlone = 0;
int failed = 0;

void leave(const char* path, const char* why)
{
    std::printf("Leaving %s alone: %s\n", path, why);
    ++leftAlone;
}

void fail(const char* what, const char* path, int error)
{
    std::printf("%s%s: %s\n", what, path, std::strerror(error));
    ++failed;
}

int hexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads "file HEX SHA256" and "folder HEX" lines into entries, each HEX an
// absolute path with no empty name, '.', '..' or 0 byte; false, with
// nothing to remove, where the record holds anything else.
bool readRecord(int fd, int& count)
{
    int size = 0;
    for (ssize_t got = 1; got > 0 && size <= recordCapacity; size += static_cast<int>(got)) {
        got = read(fd, recordText + size, recordCapacity + 1 - size);
        if (got < 0) {
            return false;
        }
    }
    if (size > recordCapacity || (size > 0 && recordText[size - 1] != '\n')) {
        return false;
    }
    char* path = paths;
    for (const char* line = recordText; line < recordText + size; ++count) {
        if (count == entryCapacity) {
            return false;
        }
        Entry& entry = entries[count];
        entry.folder = std::strncmp(line, "folder ", 7) == 0;
        if (!entry.folder && std::strncmp(line, "file ", 5) != 0) {
            return false;
        }
        const char* hex = line + (entry.folder ? 7 : 5);
        int length = 0;
        for (; hexDigit(hex[2 * length]) >= 0 && hexDigit(hex[2 * length + 1]) >= 0; ++length) {
            const int high = hexDigit(hex[2 * length]);
            path[length] = static_cast<char>(high * 16 + hexDigit(hex[2 * length + 1]));
        }
        path[length] = 0;
        const char* end = hex + 2 * length;
        if (!entry.folder) {
            if (*end != ' ' || std::strspn(end + 1, "0123456789abcdef") != 64) {
                return false;
            }
            std::memcpy(entry.hash, end + 1, 64);
            entry.hash[64] = 0;
            end += 65;
        }
        if (*end != '\n' || path[0] != '/' || std::strlen(path) != static_cast<size_t>(length) ||
            std::strstr(path, "//") || std::strstr(path, "/./") || std::strstr(path, "/../") ||
            path[length - 1] == '/' || (length > 1 && std::strcmp(path + length - 2, "/.") == 0) ||
            (length > 2 && std::strcmp(path + length - 3, "/..") == 0)) {
            return false;
        }
        entry.path = path;
        path += length + 1;
        line = end + 1;
    }
    return true;
}

enum Way { reached, gone, link, denied };

// Goes down from the root to the folder holding path's last name, a name at
// a time and through no link: reached, with that folder open as *folder; or
// gone, where a name on the way is missing or no folder, so that nothing of
// the install can lie below it; or link or denied, with *stop the length of
// the way up to the folder that stopped it, and errno why.
Way reach(const char* path, int* folder, int* stop)
{
    *folder = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    *stop = 1;
    for (const char* slash = std::strchr(path + 1, '/'); *folder >= 0 && slash;
         slash = std::strchr(slash + 1, '/')) {
        char name[256] = {};
        const char* start = path + *stop;
        if (slash - start >= static_cast<long>(sizeof name)) {
            close(*folder);
            errno = ENAMETOOLONG;
            return denied;
        }
        std::memcpy(name, start, static_cast<size_t>(slash - start));
        const int next = openat(*folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        const int error = errno;
        // A link on the way: one now, or a folder now that was none as it
        // was opened (ENOTDIR, or ELOOP, which is how a link answers
        // O_NOFOLLOW), where something swaps a link and a folder.
        struct stat status;
        const bool there = next < 0 && fstatat(*folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
        const bool isLink = there && (S_ISLNK(status.st_mode) ||
                                      ((error == ENOTDIR || error == ELOOP) && S_ISDIR(status.st_mode)));
        close(*folder);
        *folder = next;
        if (next < 0) {
            *stop = static_cast<int>(slash - path);
            errno = error;
            return isLink ? link : error == ENOENT || error == ENOTDIR ? gone : denied;
        }
        *stop = static_cast<int>(slash - path) + 1;
    }
    return *folder < 0 ? denied : reached;
}

// The folder holding path, open, or -1 where the way down did not reach
// it, with what stopped it said.
int folderOf(const char* path, const char** name)
{
    int folder = -1;
    int stop = 0;
    const Way way = reach(path, &folder, &stop);
    const int error = errno;
    *name = std::strrchr(path, '/') + 1;
    if (way == link) {
        std::printf("Leaving %s alone: its folder %.*s is a link now\n", path, stop, path);
        ++leftAlone;
    } else if (way == denied) {
        std::printf("Could not reach %s: its folder %.*s cannot be opened: %s\n", path, stop, path,
                    std::strerror(error));
        ++failed;
    }
    return way == reached ? folder : -1;
}

// Whether the file open as fd holds the bytes whose SHA-256 is hash.
bool holds(int fd, const char* hash)
{
    Sha256 sha;
    sha256Begin(sha);
    ssize_t got;
    while ((got = read(fd, chunk, sizeof chunk)) > 0) {
        sha256Add(sha, chunk, static_cast<size_t>(got));
    }
    char digest[65];
    sha256End(sha, digest);
    return got == 0 && std::strcmp(digest, hash) == 0;
}

bool same(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

void removeFile(const Entry& entry)
{
    const char* name;
    const int folder = folderOf(entry.path, &name);
    if (folder < 0) {
        return;
    }
    struct stat before, opened, now;
    bool removable = false;
    if (fstatat(folder, name, &before, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            fail("Could not look at ", entry.path, errno);
        }
    } else if (S_ISLNK(before.st_mode)) {
        // A link in a file's place goes: only the link, never what it leads to.
        removable = true;
    } else if (!S_ISREG(before.st_mode)) {
        leave(entry.path, S_ISDIR(before.st_mode)
                              ? "the install wrote a file there, and it is a folder now"
                          : S_ISFIFO(before.st_mode)
                              ? "the install wrote a file there, and it is a FIFO now"
                              : "the install wrote a file there, and it is no regular file now");
    } else {
        const int file = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        const bool hashed = file >= 0 && fstat(file, &opened) == 0 && same(opened, before);
        const bool installed = hashed && holds(file, entry.hash);
        if (file < 0) {
            fail("Could not read ", entry.path, errno);
        } else if (hashed && !installed) {
            leave(entry.path, "it holds other bytes than the install wrote there");
        } else if (!installed || fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) != 0 ||
                   !same(now, opened)) {
            // Not the file that was hashed: one put in its place since.
            leave(entry.path, "it changed while the uninstall looked at it");
        } else {
            removable = true;
        }
        if (file >= 0) {
            close(file);
        }
    }
    if (removable && unlinkat(folder, name, 0) == 0) {
        std::printf("Removed %s\n", entry.path);
        ++removed;
    } else if (removable && errno != ENOENT) {
        fail("Could not remove ", entry.path, errno);
    }
    close(folder);
}

void removeFolder(const Entry& entry)
{
    const char* name;
    const int folder = folderOf(entry.path, &name);
    if (folder < 0) {
        return;
    }
    struct stat status;
    bool there = fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT) {
        fail("Could not look at the folder ", entry.path, errno);
    } else if (there && S_ISDIR(status.st_mode)) {
        if (unlinkat(folder, name, AT_REMOVEDIR) == 0) {
            std::printf("Removed the folder %s\n", entry.path);
            ++removed;
        } else if (errno == ENOTEMPTY || errno == EEXIST) {
            std::printf("Leaving the folder %s: it is not empty\n", entry.path);
        } else if (errno == ENOTDIR) {
            // Made a link or a file since it was looked at.
            there = fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
            if (there && S_ISDIR(status.st_mode)) {
                leave(entry.path, "it changed while the uninstall looked at it");
            }
        } else if (errno != ENOENT) {
            fail("Could not remove the folder ", entry.path, errno);
        }
    }
    if (there && !S_ISDIR(status.st_mode)) {
        leave(entry.path, S_ISLNK(status.st_mode) ? "the install made it a folder, and it is a link now"
                                                  : "the install made it a folder, and it is none now");
    }
    close(folder);
}

// Whether anything may still be at path: there, or behind what stopped the
// way down to it.
bool stillThere(const char* path)
{
    int folder = -1;
    int stop = 0;
    const Way way = reach(path, &folder, &stop);
    if (way != reached) {
        return way != gone;
    }
    struct stat status;
    const bool there = fstatat(folder, std::strrchr(path, '/') + 1, &status, AT_SYMLINK_NOFOLLOW) == 0 ||
                       errno != ENOENT;
    close(folder);
    return there;
}

// Whether a later line names entries[i]'s place the same way: the latest
// install's line is the one that counts.
bool namedAgain(int i, int count)
{
    for (int j = i + 1; j < count; ++j) {
        if (entries[j].folder == entries[i].folder &&
            std::strcmp(entries[j].path, entries[i].path) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fputs("usage: sag_uninstall RECORD\n", stderr);
        return 2;
    }
    const char* record = argv[1];
    const int fd = open(record, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        std::printf("Nothing to uninstall: no install is recorded in %s\n", record);
        return 0;
    }
    struct stat status;
    int count = 0;
    const bool readable = fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                          readRecord(fd, count);
    if (fd >= 0) {
        close(fd);
    }
    if (!readable) {
        std::printf("Nothing uninstalled: this uninstall cannot read %s, which an older version may "
                    "have written; it is left as it is\n", record);
        return 0;
    }

    for (int i = 0; i < count; ++i) {
        if (!entries[i].folder && !namedAgain(i, count)) {
            removeFile(entries[i]);
        }
    }
    // Deepest first: a folder's path begins with its parent's, and so sorts
    // after it.
    for (int i = 0; i < count; ++i) {
        for (int j = i + 1; j < count; ++j) {
            if (std::strcmp(entries[j].path, entries[i].path) > 0) {
                const Entry swap = entries[i];
                entries[i] = entries[j];
                entries[j] = swap;
            }
        }
    }
    for (int i = 0; i < count; ++i) {
        if (entries[i].folder && !namedAgain(i, count)) {
            removeFolder(entries[i]);
        }
    }
    if (removed == 0 && failed == 0 && leftAlone == 0) {
        std::printf("Nothing to uninstall: nothing that %s names is left to remove\n", record);
    }

    bool left = false;
    for (int i = 0; i < count && !left; ++i) {
        left = stillThere(entries[i].path);
    }
    if (left) {
        std::printf("Keeping %s, for what it names that is still there\n", record);
    } else if (unlink(record) != 0 && errno != ENOENT) {
        fail("Could not remove ", record, errno);
    }
    std::fflush(stdout);
    if (failed > 0) {
        std::fprintf(stderr, "The uninstall could not remove %d of the install's files and "
                             "folders, as said above: uninstall again with the rights the "
                             "install had.\n", failed);
    } else if (leftAlone > 0) {
        std::fprintf(stderr, "The uninstall left %d of the install's files and folders alone, "
                             "as said above: remove what is in their way, or them, and "
                             "uninstall again.\n", leftAlone);
    }
    return failed > 0 || leftAlone > 0 || std::ferror(stdout) ? 1 : 0;
}
