#pragma once
// Files and the current directory, over POSIX descriptors. Sharing modes are accepted and not
// enforced (POSIX has no mandatory sharing); directories cannot be opened as files.
#include "Platform/Win32/Linux/Win32Kernel.h"
#include "Platform/Win32/Linux/Win32Types.h"

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define CREATE_NEW 1u
#define CREATE_ALWAYS 2u
#define OPEN_EXISTING 3u
#define OPEN_ALWAYS 4u
#define TRUNCATE_EXISTING 5u
#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_WRITE_THROUGH 0x00000008u

#define ERROR_PATH_NOT_FOUND 3u
#define ERROR_ACCESS_DENIED 5u
#define ERROR_FILE_EXISTS 80u
#define ERROR_DISK_FULL 112u
#define ERROR_READ_FAULT 30u
#define ERROR_ALREADY_EXISTS 183u

struct OVERLAPPED;
typedef OVERLAPPED* LPOVERLAPPED;

// INVALID_HANDLE_VALUE on failure (GetLastError tells why).
HANDLE WINAPI CreateFileA(LPCSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES security,
                          DWORD creation, DWORD flags, HANDLE templateFile);
// Reads until the count or the end of the file; *read says how many bytes came.
BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read, LPOVERLAPPED overlapped);
BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written, LPOVERLAPPED overlapped);
// The low 32 bits of the size, the high ones in *high (when given); INVALID_FILE_SIZE on failure.
DWORD WINAPI GetFileSize(HANDLE file, LPDWORD high);
// The length copied without its terminating zero, or the size needed with it when the buffer is
// too small; 0 on failure.
DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer);
// Writes what the file holds through to the disk.
BOOL WINAPI FlushFileBuffers(HANDLE file);
// Renames a file; with MOVEFILE_REPLACE_EXISTING over an existing one, in one step (a reader sees
// the old file or the new, never a part). Moves between file systems are refused.
BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags);
BOOL WINAPI DeleteFileA(LPCSTR fileName);
#define CreateFile CreateFileA
#define GetCurrentDirectory GetCurrentDirectoryA
#define MoveFileEx MoveFileExA
#define DeleteFile DeleteFileA
