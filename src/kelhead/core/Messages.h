#pragma once
// Messages a control receives through its window procedure, with the system's
// numbers for input and our own range for framework notifications.

#include <cstdint>

namespace kelhead {

struct TMessage {
  std::uint32_t Msg = 0;
  std::intptr_t WParam = 0;
  std::intptr_t LParam = 0;
  std::intptr_t Result = 0;
};

constexpr std::uint32_t WM_SYSCOMMAND = 0x112, WM_MOUSEMOVE = 0x200, WM_LBUTTONDOWN = 0x201, WM_LBUTTONUP = 0x202,
                        WM_LBUTTONDBLCLK = 0x203, WM_RBUTTONDOWN = 0x204, WM_RBUTTONUP = 0x205,
                        WM_RBUTTONDBLCLK = 0x206, WM_MBUTTONDOWN = 0x207, WM_MBUTTONUP = 0x208, WM_CLOSE = 0x10;

// A top-level window's own changes, told to its control: WM_MOVE carries the
// client area's new screen position in LParam, WM_SIZE its new size in LParam
// and the window's state in WParam (SIZE_*), WM_ACTIVATE in WParam whether the
// window is now the active one (WA_*). The control's bounds follow; nothing is
// sent back to the window.
constexpr std::uint32_t WM_MOVE = 0x0003, WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006;
constexpr std::intptr_t SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2;
constexpr std::intptr_t WA_INACTIVE = 0, WA_ACTIVE = 1;

constexpr std::uintptr_t SC_MOVE = 0xF010, SC_DRAGMOVE = 0xF012;

// Framework notifications.
constexpr std::uint32_t CM_BASE = 0xB000;
constexpr std::uint32_t CM_FONTCHANGED = CM_BASE + 1, CM_TEXTCHANGED = CM_BASE + 2, CM_DIALOGCHAR = CM_BASE + 3,
                        CM_PARENTFONTCHANGED = CM_BASE + 4, CM_ENABLEDCHANGED = CM_BASE + 5,
                        CM_BIDIMODECHANGED = CM_BASE + 7, CM_PARENTBIDIMODECHANGED = CM_BASE + 8;
// Sent by a form to every control on it once the form's window has become
// active or inactive (TForm::Active), or maximised, minimised or restored
// (TForm::WindowState).
constexpr std::uint32_t CM_ACTIVECHANGED = CM_BASE + 9, CM_WINDOWSTATECHANGED = CM_BASE + 10;
// The pointer left a windowless control (for another one, or its window).
constexpr std::uint32_t CM_MOUSELEAVE = CM_BASE + 11;

// Mouse positions travel in LParam as x in the low and y in the high 16 bits.
constexpr std::intptr_t MakePointParam(int x, int y) {
  return static_cast<std::intptr_t>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                                    static_cast<std::uint32_t>(x & 0xFFFF));
}
constexpr int ParamX(std::intptr_t l) { return static_cast<std::int16_t>(l & 0xFFFF); }
constexpr int ParamY(std::intptr_t l) { return static_cast<std::int16_t>((l >> 16) & 0xFFFF); }

// Mouse message key state in WParam.
constexpr std::intptr_t MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 0x10;

}  // namespace kelhead
