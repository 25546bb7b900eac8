#include "designerwindow/windowframe.h"

#include <QGuiApplication>
#include <QWidget>

#if defined(UD_HAVE_XCB) && QT_CONFIG(xcb)
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace designer {

#if defined(UD_HAVE_XCB) && QT_CONFIG(xcb)

namespace {

// The frame hints that Motif defined and that window managers on X11 read.
constexpr std::uint32_t hintsFunctions = 1U << 0;
constexpr std::uint32_t hintsDecorations = 1U << 1;
constexpr std::uint32_t functionMove = 1U << 2;
constexpr std::uint32_t functionClose = 1U << 5;
constexpr std::uint32_t decorationBorder = 1U << 1;
constexpr std::uint32_t decorationTitle = 1U << 3;
constexpr std::uint32_t decorationMenu = 1U << 4;

} // namespace

void fixFrame(QWidget* window) {
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char name[] = "_MOTIF_WM_HINTS";
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    if (!reply)
        return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);
    // Flags, functions, decorations, input mode, status: a border and a title bar with the
    // window menu and the close button; the window moves and closes, and that is all.
    const std::array<std::uint32_t, 5> hints{
        hintsFunctions | hintsDecorations, functionMove | functionClose,
        decorationBorder | decorationTitle | decorationMenu, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    xcb_flush(connection);
}

#else

void fixFrame(QWidget*) {}

#endif

} // namespace designer
