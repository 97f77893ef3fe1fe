// The application object the tests share: settings go to a registry key of their own
// (HKCU\Software\WordmereTests\Wordmere), so the program's real settings are never touched.
#pragma once
#include "framework/fwwindow.h"
#include "lxapp.h"
#include <windows.h>
#include <cstdint>
#include <vector>

inline LXApp& testApp() {
    static LXApp* app = [] {
        auto* a = new LXApp();
        a->setRegistryKey(L"WordmereTests");
        a->setAppName(L"Wordmere");
        return a;
    }();
    return *app;
}

// A plain top-level window of a class of the test's own, at the screen's top left.
inline bool createTopLevel(FwWindow& window, const wchar_t* className, int width, int height) {
    FwCreateParams p;
    p.className = className;
    p.style = WS_OVERLAPPEDWINDOW;
    p.width = width;
    p.height = height;
    return window.create(p);
}

inline void clearTestSettings() {
    testApp();
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\WordmereTests");
}

// The client area's pixels as drawn, copied out in one go.
inline std::vector<uint32_t> clientPixels(HWND w) {
    RECT c;
    GetClientRect(w, &c);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.right;
    bi.bmiHeader.biHeight = -c.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = GetDC(w), copy = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(copy, bmp);
    BitBlt(copy, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
    GdiFlush();
    std::vector<uint32_t> px(static_cast<const uint32_t*>(bits), static_cast<const uint32_t*>(bits) + c.right * c.bottom);
    SelectObject(copy, old);
    DeleteObject(bmp);
    DeleteDC(copy);
    ReleaseDC(w, dc);
    return px;
}
