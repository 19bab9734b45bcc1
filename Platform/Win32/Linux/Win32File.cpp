// Files as kernel objects over POSIX descriptors.
#include "Platform/Win32/Linux/Win32File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <new>

#include "Platform/Win32/Linux/Win32KernelObject.h"

namespace {

// The descriptor lives exactly as long as the object, whose destructor closes it. Code that uses
// fd must hold a reference until it is done.
class FileObject : public Win32KernelObject {
public:
    explicit FileObject(int descriptor) : fd(descriptor) {}
    ~FileObject() override { ::close(fd); }
    const int fd;
};

// Errors without a case, such as EIO or EXDEV, become ERROR_READ_FAULT. Pass errno in before
// another call can change it.
DWORD ErrorOf(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_READ_FAULT;
    }
}

// A live file handle with one more reference, or null (with the error set).
FileObject* Reference(HANDLE handle) {
    // The cast gives null both for a null object and for a kernel object of another kind, so one
    // test covers the two.
    Win32KernelObject* object = Win32KernelObject::Reference(handle);
    auto* file = dynamic_cast<FileObject*>(object);
    if (!file) {
        // An object of the wrong kind has already been given a reference; it must be returned here
        // or it would leak.
        if (object)
            object->Unreference();
        SetLastError(ERROR_INVALID_HANDLE);
    }
    return file;
}

// Gives the reference back on every way out of a scope. It must not be copied, as each copy would
// release the same reference again.
struct Held {
    FileObject* file;
    ~Held() {
        if (file)
            file->Unreference();
    }
};

// Moves count bytes through step (read or write) until done, the end of the file or an error.
template <typename Step>
BOOL Transfer(HANDLE handle, DWORD count, LPDWORD moved, Step step) {
    // Cleared before the handle is looked up, so the caller reads 0 even when the handle is bad.
    if (moved)
        *moved = 0;
    Held held{Reference(handle)};
    if (!held.file)
        return FALSE;
    DWORD done = 0;
    BOOL ok = TRUE;
    // One call may move less than asked: with count 100 and a first step of 60, the next starts at
    // offset 60 for the other 40. A count of 0 succeeds without a step.
    while (done < count) {
        const ssize_t n = step(held.file->fd, done);
        // A signal came before any byte moved, so the same step is simply repeated.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            SetLastError(ErrorOf(errno));
            ok = FALSE;
            break;
        }
        // For a read this is the end of the file, a success with a short count; WriteFile judges
        // the short count itself.
        if (n == 0)
            break;
        done += static_cast<DWORD>(n);
    }
    if (moved)
        *moved = done;
    return ok;
}

} // namespace

// The unnamed parameters (sharing, security, template) have no effect. Failure is
// INVALID_HANDLE_VALUE, not null.
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD flags,
                          HANDLE) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Access with neither generic read nor generic write opens for reading.
    int mode = (access & GENERIC_READ) && (access & GENERIC_WRITE) ? O_RDWR
               : (access & GENERIC_WRITE)                          ? O_WRONLY
                                                                   : O_RDONLY;
    switch (creation) {
    case CREATE_NEW:
        // O_EXCL makes the test for an existing file and its creation one step; EEXIST comes back
        // as ERROR_FILE_EXISTS.
        mode |= O_CREAT | O_EXCL;
        break;
    case CREATE_ALWAYS:
        mode |= O_CREAT | O_TRUNC;
        break;
    case OPEN_ALWAYS:
        mode |= O_CREAT;
        break;
    case TRUNCATE_EXISTING:
        mode |= O_TRUNC;
        break;
    case OPEN_EXISTING:
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    // Used only when the call creates the file, and narrowed by the process umask: 0666 under 022
    // becomes 0644.
    const mode_t permissions = (flags & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
    // O_CLOEXEC keeps the descriptor from leaking into programs this process starts.
    const int fd = ::open(fileName, mode | O_CLOEXEC, permissions);
    if (fd < 0) {
        SetLastError(ErrorOf(errno));
        return INVALID_HANDLE_VALUE;
    }
    struct stat info;
    // POSIX lets a directory be opened for reading, so the kind is checked after the open and
    // refused with the same error as EISDIR.
    if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    // Until the object exists the descriptor belongs to this function, which closes it on failure;
    // afterwards the object's destructor does.
    FileObject* object = new (std::nothrow) FileObject(fd);
    if (!object) {
        ::close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    HANDLE handle = Win32KernelObject::Register(object);
    return handle ? handle : INVALID_HANDLE_VALUE;
}

// Reading 16 bytes from a 10-byte file answers TRUE with a count of 10. The position is the
// descriptor's own, as the overlapped argument is ignored.
BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED) {
    return Transfer(handle, count, read,
                    [&](int fd, DWORD done) { return ::read(fd, static_cast<char*>(buffer) + done, count - done); });
}

// A write that stops short without an error is a full disk.
BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED) {
    // Counted locally because the caller may pass null for written, and the test for a short write
    // needs the number anyway.
    DWORD done = 0;
    const BOOL ok = Transfer(handle, count, &done, [&](int fd, DWORD already) {
        return ::write(fd, static_cast<const char*>(buffer) + already, count - already);
    });
    if (written)
        *written = done;
    if (ok && done < count) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return ok;
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD high) {
    Held held{Reference(handle)};
    if (!held.file)
        return INVALID_FILE_SIZE;
    struct stat info;
    if (::fstat(held.file->fd, &info) != 0) {
        SetLastError(ErrorOf(errno));
        return INVALID_FILE_SIZE;
    }
    const auto size = static_cast<unsigned long long>(info.st_size);
    // A 5 GiB file (0x140000000) gives high 1 and low 0x40000000. Without high, sizes from 4 GiB
    // up fail rather than lose their upper half.
    if (high)
        *high = static_cast<DWORD>(size >> 32);
    else if (size >> 32) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_FILE_SIZE;
    }
    // A low part that reads as INVALID_FILE_SIZE is told apart by a cleared error.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size & 0xFFFFFFFFu);
}

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
    Held held{Reference(handle)};
    if (!held.file)
        return FALSE;
    if (::fsync(held.file->fd) != 0) {
        SetLastError(ErrorOf(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags) {
    if (!existing || !replacement) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    struct stat info;
    // lstat does not follow links, so a symbolic link with a missing target still counts as
    // existing.
    if (!(flags & MOVEFILE_REPLACE_EXISTING) && ::lstat(replacement, &info) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // rename replaces an existing target in one step, so the name never goes missing in between.
    // It cannot cross file systems; that fails with EXDEV.
    if (::rename(existing, replacement) != 0) {
        SetLastError(ErrorOf(errno));
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI DeleteFileA(LPCSTR fileName) {
    // The null test comes first, so errno is read only after unlink has really failed.
    if (!fileName || ::unlink(fileName) != 0) {
        SetLastError(fileName ? ErrorOf(errno) : ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    char path[PATH_MAX];
    if (!::getcwd(path, sizeof path)) {
        SetLastError(ErrorOf(errno));
        return 0;
    }
    const std::size_t length = std::strlen(path);
    // The two answers differ by the terminator: for /tmp a size of 4 returns 5 and leaves the
    // buffer alone, while a size of 5 copies and returns 4. Only 0 means failure.
    if (!buffer || length + 1 > size)
        return static_cast<DWORD>(length + 1);
    std::memcpy(buffer, path, length + 1);
    return static_cast<DWORD>(length);
}
