/*
 * Defines the integer, handle and geometry types of the Windows API subset, with the macros that
 * pack small values into larger ones and take them out again. The 32-bit types come from cstdint
 * because long is 64 bits wide on 64-bit Linux, while the pointer-sized ones follow intptr_t so
 * that a message parameter can carry a pointer.
 */
#pragma once
// Basic Windows types and calling conventions, for the Linux implementation of the API subset.
#include <cstddef>
#include <cstdint>

#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef std::uint32_t DWORD;
typedef std::int32_t LONG;
typedef std::uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef short SHORT;
typedef unsigned short USHORT;
typedef std::intptr_t INT_PTR;
typedef std::uintptr_t UINT_PTR;
typedef std::intptr_t LONG_PTR;
typedef std::uintptr_t ULONG_PTR;
typedef ULONG_PTR DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef DWORD COLORREF;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Handles are distinct opaque pointer types, as with STRICT.
#define THRUMVANE_DECLARE_HANDLE(name) \
    struct name##__ {                  \
        int unused;                    \
    };                                 \
    typedef struct name##__* name

// A plain void pointer, so the typed handles below convert to it implicitly, but not to one
// another.
typedef void* HANDLE;
THRUMVANE_DECLARE_HANDLE(HINSTANCE);
typedef HINSTANCE HMODULE;
THRUMVANE_DECLARE_HANDLE(HWND);
THRUMVANE_DECLARE_HANDLE(HDC);
THRUMVANE_DECLARE_HANDLE(HBITMAP);
THRUMVANE_DECLARE_HANDLE(HBRUSH);
THRUMVANE_DECLARE_HANDLE(HPEN);
THRUMVANE_DECLARE_HANDLE(HFONT);
THRUMVANE_DECLARE_HANDLE(HRGN);
THRUMVANE_DECLARE_HANDLE(HICON);
THRUMVANE_DECLARE_HANDLE(HMENU);
THRUMVANE_DECLARE_HANDLE(HKEY);
THRUMVANE_DECLARE_HANDLE(HRSRC);
typedef HICON HCURSOR;
typedef void* HGDIOBJ;
typedef HANDLE HGLOBAL;
typedef int (*FARPROC)();

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

#define MAKEWORD(a, b) ((WORD)(((BYTE)((a)&0xff)) | ((WORD)((BYTE)((b)&0xff))) << 8))
// The high half is shifted as an unsigned DWORD, so a set top bit does not overflow a signed int:
// MAKELONG(5, -3) has the bits 0xFFFD0005.
#define MAKELONG(a, b) ((LONG)(((WORD)((a)&0xffff)) | ((DWORD)((WORD)((b)&0xffff))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
#define MAKEINTRESOURCE(i) ((LPSTR)((ULONG_PTR)((WORD)(i))))
// True for a value below 65536, which is a number and not an address. Null passes too, so test for
// it separately.
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
