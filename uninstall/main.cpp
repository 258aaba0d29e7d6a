// sag_uninstall: removes what cmake --install wrote, as the install record
// in the build folder names it, and nothing else.
//
//   sag_uninstall RECORD
//
// The record (written by cmake/InstallRecord.cmake) holds a line for each
// file an install wrote, "file PATH SHA256", and for each folder it made,
// "folder PATH"; each PATH is the hexadecimal digits of the bytes of an
// absolute path through no link. The files go first, each only while it
// holds what the install wrote there, then the folders that are empty, the
// deepest first, then the record, once nothing it names is left.
//
// Every place is reached from the root folder one name at a time, through
// folder handles opened without following a link (openat with O_NOFOLLOW),
// and removed with unlinkat in the folder so reached: a folder of the
// install that is a link now, even one swapped in while this runs, leads
// it nowhere. Where a file of the install is now a link, the link goes,
// never what it leads to. A file is opened only once it is known to be a
// regular file (a FIFO or a device is never opened), and it is hashed
// through the handle that it is then checked to still be before it goes.
// Nothing is removed recursively.
//
// What it leaves is named, with why, and then it exits 1 keeping the
// record: a file that holds other bytes than the install wrote (the
// user's, now), one that is no regular file or link now, a folder on the
// way that is a link now, a folder of the install that is none now. So it
// does where it could not remove what it should have (run without the
// rights the install had, say). A folder that holds anything stays, named,
// and that is all.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "sha256.h"

namespace {

// The largest record read: some hundreds of installs without an uninstall.
// A larger one is not read, and nothing is removed.
constexpr std::size_t recordCapacity = 1 << 20;
constexpr int entryCapacity = 1 << 13;

struct Entry {
    bool folder;
    const char* path;  // 0-terminated, in paths
    char hash[65];     // of what the install wrote, for a file
};

char recordText[recordCapacity + 1];
char paths[recordCapacity];
Entry entries[entryCapacity];
unsigned char chunk[1 << 16];

void put(const char* text)
{
    std::fputs(text, stdout);
}

// "what PATH: why\n", the path as its bytes.
void say(const char* what, const char* path, const char* why)
{
    put(what);
    put(path);
    put(why);
    put("\n");
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// An absolute path with no empty name, no '.' or '..', and no 0 byte: the
// only kind an install records, and the only kind walked down.
bool isPlainPath(const char* path, std::size_t length)
{
    if (length < 2 || path[0] != '/' || path[length - 1] == '/') {
        return false;
    }
    std::size_t start = 1;
    for (std::size_t i = 1; i <= length; ++i) {
        if (i == length || path[i] == '/') {
            const std::size_t size = i - start;
            if (size == 0 || (size == 1 && path[start] == '.') ||
                (size == 2 && path[start] == '.' && path[start + 1] == '.')) {
                return false;
            }
            start = i + 1;
        } else if (path[i] == 0) {
            return false;
        }
    }
    return true;
}

// Reads the record into entries: false, with nothing read, unless every
// line is one of the two forms with a plain path.
bool readRecord(int fd, int* count)
{
    std::size_t size = 0;
    for (;;) {
        const ssize_t got = read(fd, recordText + size, recordCapacity + 1 - size);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        size += static_cast<std::size_t>(got);
        if (size > recordCapacity) {
            return false;
        }
    }
    std::size_t used = 0;
    int n = 0;
    std::size_t at = 0;
    while (at < size) {
        const char* line = recordText + at;
        const char* end = static_cast<const char*>(std::memchr(line, '\n', size - at));
        if (end == nullptr || n == entryCapacity) {
            return false;
        }
        at = static_cast<std::size_t>(end - recordText) + 1;
        Entry& entry = entries[n];
        const char* hex;
        if (std::strncmp(line, "file ", 5) == 0) {
            entry.folder = false;
            hex = line + 5;
        } else if (std::strncmp(line, "folder ", 7) == 0) {
            entry.folder = true;
            hex = line + 7;
        } else {
            return false;
        }
        const char* hexEnd = hex;
        while (hexEnd < end && *hexEnd != ' ') {
            ++hexEnd;
        }
        const std::size_t digits = static_cast<std::size_t>(hexEnd - hex);
        if (digits == 0 || digits % 2 != 0) {
            return false;
        }
        char* path = paths + used;
        for (std::size_t i = 0; i < digits; i += 2) {
            const int high = hexDigit(hex[i]);
            const int low = hexDigit(hex[i + 1]);
            if (high < 0 || low < 0) {
                return false;
            }
            path[i / 2] = static_cast<char>(high * 16 + low);
        }
        if (!isPlainPath(path, digits / 2)) {
            return false;
        }
        path[digits / 2] = 0;
        used += digits / 2 + 1;
        entry.path = path;
        if (entry.folder) {
            if (hexEnd != end) {
                return false;
            }
        } else {
            if (end - hexEnd != 65) {
                return false;
            }
            for (int i = 0; i < 64; ++i) {
                if (hexDigit(hexEnd[1 + i]) < 0) {
                    return false;
                }
                entry.hash[i] = hexEnd[1 + i];
            }
            entry.hash[64] = 0;
        }
        ++n;
    }
    *count = n;
    return true;
}

enum class Way { open, gone, link, denied };

struct Reached {
    Way way;
    int folder;           // open: the folder holding the path's last name
    const char* name;     // the path's last name
    char stoppedAt[4096]; // link or denied: the folder the walk stopped at
    int error;            // denied: why
};

// Goes down from the root to the folder holding path's last name, one name
// at a time, through no link. Gone where a name on the way is missing or
// no folder, so that nothing of the install can lie below it.
void reach(const char* path, Reached& reached)
{
    reached.folder = -1;
    reached.error = 0;
    int folder = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        reached.way = Way::denied;
        reached.error = errno;
        std::strcpy(reached.stoppedAt, "/");
        return;
    }
    const char* start = path + 1;
    for (;;) {
        const char* slash = std::strchr(start, '/');
        if (slash == nullptr) {
            reached.way = Way::open;
            reached.folder = folder;
            reached.name = start;
            return;
        }
        char name[256];
        const std::size_t size = static_cast<std::size_t>(slash - start);
        const std::size_t upTo = static_cast<std::size_t>(slash - path);
        if (size >= sizeof name || upTo >= sizeof reached.stoppedAt) {
            close(folder);
            reached.way = Way::denied;
            reached.error = ENAMETOOLONG;
            std::strcpy(reached.stoppedAt, "/");
            return;
        }
        std::memcpy(name, start, size);
        name[size] = 0;
        const int next = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) {
            const int error = errno;
            struct stat status;
            const bool isLink = fstatat(folder, name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                                S_ISLNK(status.st_mode);
            close(folder);
            std::memcpy(reached.stoppedAt, path, upTo);
            reached.stoppedAt[upTo] = 0;
            if (isLink) {
                reached.way = Way::link;
            } else if (error == ENOENT || error == ENOTDIR) {
                reached.way = Way::gone;
            } else {
                reached.way = Way::denied;
                reached.error = error;
            }
            return;
        }
        close(folder);
        folder = next;
        start = slash + 1;
    }
}

// Counts of what the uninstall did.
struct Tally {
    int removed;
    int leftAlone;
    int failed;
};

void leave(Tally& tally, const char* path, const char* why)
{
    say("Leaving ", path, why);
    ++tally.leftAlone;
}

void fail(Tally& tally, const char* what, const char* path, int error)
{
    put(what);
    put(path);
    put(": ");
    put(std::strerror(error));
    put("\n");
    ++tally.failed;
}

// Whatever stopped the walk down to path, said: true where it went on.
bool reachedOrSaid(Tally& tally, const char* path, Reached& reached)
{
    reach(path, reached);
    if (reached.way == Way::link) {
        put("Leaving ");
        put(path);
        put(" alone: its folder ");
        put(reached.stoppedAt);
        put(" is a link now\n");
        ++tally.leftAlone;
    } else if (reached.way == Way::denied) {
        put("Could not reach ");
        put(path);
        put(": its folder ");
        put(reached.stoppedAt);
        put(" cannot be opened: ");
        put(std::strerror(reached.error));
        put("\n");
        ++tally.failed;
    }
    return reached.way == Way::open;
}

// Whether the file open as fd holds the bytes whose SHA-256 is hash.
bool holds(int fd, const char* hash)
{
    Sha256 sha;
    sha256Begin(sha);
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        sha256Add(sha, chunk, static_cast<std::size_t>(got));
    }
    char digest[65];
    sha256End(sha, digest);
    return std::strcmp(digest, hash) == 0;
}

const char* kindOf(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    return "no regular file";
}

void removeFile(Tally& tally, const Entry& entry)
{
    Reached reached;
    if (!reachedOrSaid(tally, entry.path, reached)) {
        return;
    }
    const int folder = reached.folder;
    struct stat before;
    if (fstatat(folder, reached.name, &before, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            fail(tally, "Could not look at ", entry.path, errno);
        }
        close(folder);
        return;
    }
    // A link in the place of a file of the install goes: it leads nowhere
    // the install wrote, and only the link itself is removed.
    if (!S_ISLNK(before.st_mode)) {
        if (!S_ISREG(before.st_mode)) {
            put("Leaving ");
            put(entry.path);
            put(" alone: the install wrote a file there, and it is ");
            put(kindOf(before.st_mode));
            put(" now\n");
            ++tally.leftAlone;
            close(folder);
            return;
        }
        const int file = openat(folder, reached.name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (file < 0) {
            fail(tally, "Could not read ", entry.path, errno);
            close(folder);
            return;
        }
        struct stat opened;
        const bool same = fstat(file, &opened) == 0 && S_ISREG(opened.st_mode) &&
                          opened.st_dev == before.st_dev && opened.st_ino == before.st_ino;
        const bool installed = same && holds(file, entry.hash);
        close(file);
        struct stat now;
        const bool still = fstatat(folder, reached.name, &now, AT_SYMLINK_NOFOLLOW) == 0 &&
                           now.st_dev == opened.st_dev && now.st_ino == opened.st_ino;
        if (!same || !still) {
            leave(tally, entry.path, " alone: it changed while the uninstall looked at it");
            close(folder);
            return;
        }
        if (!installed) {
            leave(tally, entry.path, " alone: it holds other bytes than the install wrote there");
            close(folder);
            return;
        }
    }
    if (unlinkat(folder, reached.name, 0) == 0) {
        say("Removed ", entry.path, "");
        ++tally.removed;
    } else if (errno != ENOENT) {
        fail(tally, "Could not remove ", entry.path, errno);
    }
    close(folder);
}

void removeFolder(Tally& tally, const Entry& entry)
{
    Reached reached;
    if (!reachedOrSaid(tally, entry.path, reached)) {
        return;
    }
    const int folder = reached.folder;
    struct stat status;
    bool there = fstatat(folder, reached.name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT) {
        fail(tally, "Could not look at the folder ", entry.path, errno);
    } else if (there && S_ISDIR(status.st_mode)) {
        if (unlinkat(folder, reached.name, AT_REMOVEDIR) == 0) {
            say("Removed the folder ", entry.path, "");
            ++tally.removed;
        } else if (errno == ENOTEMPTY || errno == EEXIST) {
            say("Leaving the folder ", entry.path, ": it is not empty");
        } else if (errno != ENOTDIR) {
            if (errno != ENOENT) {
                fail(tally, "Could not remove the folder ", entry.path, errno);
            }
        } else {
            // It was made a link or a file since it was looked at.
            there = fstatat(folder, reached.name, &status, AT_SYMLINK_NOFOLLOW) == 0;
            if (there && S_ISDIR(status.st_mode)) {
                leave(tally, entry.path, " alone: it changed while the uninstall looked at it");
            }
        }
    }
    if (there && !S_ISDIR(status.st_mode)) {
        leave(tally, entry.path, S_ISLNK(status.st_mode)
                                     ? " alone: the install made it a folder, and it is a link now"
                                     : " alone: the install made it a folder, and it is none now");
    }
    close(folder);
}

// Whether anything is still at path, or might be, behind a link or a folder
// that cannot be opened.
bool stillThere(const char* path)
{
    Reached reached;
    reach(path, reached);
    if (reached.way != Way::open) {
        return reached.way != Way::gone;
    }
    struct stat status;
    const bool there = fstatat(reached.folder, reached.name, &status, AT_SYMLINK_NOFOLLOW) == 0 ||
                       errno != ENOENT;
    close(reached.folder);
    return there;
}

// Whether an entry after entries[i] names the same place the same way: the
// latest install's line is the one that counts.
bool namedAgain(int i, int count)
{
    for (int j = i + 1; j < count; ++j) {
        if (entries[j].folder == entries[i].folder && std::strcmp(entries[j].path, entries[i].path) == 0) {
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
        say("Nothing to uninstall: no install is recorded in ", record, "");
        return 0;
    }
    struct stat status;
    int count = 0;
    const bool readable = fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode) &&
                          readRecord(fd, &count);
    if (fd >= 0) {
        close(fd);
    }
    if (!readable) {
        say("Nothing uninstalled: this uninstall cannot read ", record,
            ", which an older version may have written; it is left as it is");
        return 0;
    }

    Tally tally = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        if (!entries[i].folder && !namedAgain(i, count)) {
            removeFile(tally, entries[i]);
        }
    }
    // Deepest first: a folder's path begins with its parent's, and so sorts
    // after it. A few folders an install, so a selection sort will do.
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
            removeFolder(tally, entries[i]);
        }
    }
    if (tally.removed == 0 && tally.failed == 0 && tally.leftAlone == 0) {
        say("Nothing to uninstall: nothing that ", record, " names is left to remove");
    }

    // The record goes once nothing it names is left.
    bool left = false;
    for (int i = 0; i < count && !left; ++i) {
        left = stillThere(entries[i].path);
    }
    if (left) {
        say("Keeping ", record, ", for what it names that is still there");
    } else if (unlink(record) != 0 && errno != ENOENT) {
        fail(tally, "Could not remove ", record, errno);
    }
    std::fflush(stdout);
    if (tally.failed > 0) {
        std::fprintf(stderr, "The uninstall could not remove %d of the install's files and folders, "
                             "as said above: uninstall again with the rights the install had.\n",
                     tally.failed);
        return 1;
    }
    if (tally.leftAlone > 0) {
        std::fprintf(stderr, "The uninstall left %d of the install's files and folders alone, as "
                             "said above: remove what is in their way, or them, and uninstall again.\n",
                     tally.leftAlone);
        return 1;
    }
    return ferror(stdout) ? 1 : 0;
}
