/*
 * Shows the panel on a live X server beside a second process that owns the input focus, and checks
 * that typed keys reach the panel while that focus stays where it was. A separate xcb connection
 * fakes the keys and asks the server who has the focus, so neither answer passes through Qt. The
 * target must hold the focus before the panel is shown, and its own text then tells whether a key
 * went to it or to the panel.
 */
#include "core/ModelContainer.h"
#include "core/QuorvelleStore.h"
#include "core/ScratchpadController.h"
#include "hud/FloatingHUDPanel.h"
#include "hud/HUDController.h"
#include "hud/HUDModel.h"
#include "hud/HUDRootView.h"
#include "hud/QuickLauncherView.h"
#include "kit/KeyModifiers.h"
#include "platform/KeyCodes.h"
#include "tests/support/Eventually.h"
#include "tests/support/TargetProcess.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// X keycode of the left Alt key (evdev 56 + 8); the key-code table holds no modifier keys.
constexpr quint8 xAltLeft = 64;

class X11Connection
{
public:
    // xcb_connect returns a non-null pointer even on failure, so isValid() has to be asked before
    // the first request. The failed connection still has to be disconnected, which the destructor
    // does.
    X11Connection()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
    }
    ~X11Connection() { xcb_disconnect(m_connection); }
    bool isValid() const { return !xcb_connection_has_error(m_connection); }

    // The reply is allocated by xcb and freed here. A failed request gives XCB_NONE, which
    // isWithin() treats as lying inside no window.
    xcb_window_t inputFocus() const
    {
        xcb_get_input_focus_reply_t *reply
            = xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : XCB_NONE;
        free(reply);
        return focus;
    }

    // Whether `window` is `ancestor` or lies inside it.
    bool isWithin(xcb_window_t window, xcb_window_t ancestor) const
    {
        // The focus may sit on a child of the target's window, so the walk climbs parent by parent
        // until it meets `ancestor`. It gives up at a top-level window, whose parent is the root,
        // and when a window has vanished and the query has no reply.
        while (window != XCB_NONE) {
            if (window == ancestor)
                return true;
            xcb_query_tree_reply_t *tree
                = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr);
            if (!tree)
                return false;
            const xcb_window_t parent = tree->parent;
            const xcb_window_t root = tree->root;
            free(tree);
            if (parent == root)
                return false;
            window = parent;
        }
        return false;
    }

    void key(quint8 keycode, bool press)
    {
        xcb_test_fake_input(
            m_connection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_connection);
    }

    // Alt goes down before the key and up after it, so the server reports both key events with Alt
    // held.
    void tap(quint32 storedKeyCode, bool withAlt = false)
    {
        const quint8 keycode = quint8(KeyCodes::toXKeycode(storedKeyCode).value());
        if (withAlt)
            key(xAltLeft, true);
        key(keycode, true);
        key(keycode, false);
        if (withAlt)
            key(xAltLeft, false);
        // Let the server and our event loop deliver before the next key.
        xcb_aux_sync();
    }

private:
    // The server handles the requests of one connection in order, so the arrival of this reply
    // means that the fake keys sent before it have been processed. The focus itself is of no
    // interest here.
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr)); }

    xcb_connection_t *m_connection;
};

// The stored key code of a letter, looked up in the one key-code table.
quint32 letter(char c)
{
    // A reverse lookup by scanning, since the table maps codes to characters. A character without
    // a key fails the test but still returns a usable code, so the caller runs on.
    for (quint32 code = 0; code < 128; ++code) {
        if (KeyCodes::usCharacter(code) == QString(QLatin1Char(c)))
            return code;
    }
    ADD_FAILURE() << "no key for " << c;
    return KeyCodes::a;
}

SnippetSummary summary(const QString &title)
{
    SnippetSummary s;
    s.id = QUuid::createUuid();
    s.title = title;
    s.body = title;
    return s;
}

TEST(PanelX11Test, TheTargetKeepsTheInputFocusWhileThePanelTakesTheKeys)
{
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    X11Connection x11;
    ASSERT_TRUE(x11.isValid());

    TargetProcess target({});
    // A second process starting on a busy machine: a longer bound than the in-process waits.
    ASSERT_TRUE(target.waitReady(20000)) << "the target never showed";
    const auto targetWindow = xcb_window_t(target.window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return x11.isWithin(x11.inputFocus(), targetWindow); }, 20000))
        << "the target never got the input focus";

    auto container = QuorvelleStore::makeContainer(true);
    ASSERT_TRUE(container);
    auto scratchpad = ScratchpadController::create((*container)->mainContext(), 500ms);
    ASSERT_TRUE(scratchpad);
    HUDModel model;
    model.setSnippets({summary("Docker run"), summary("Email reply")});
    // Declared ahead of `perform`, which captures it by reference, because the controller is
    // itself built from `perform`. It is null until make_unique returns, so no dismiss may be
    // performed before that.
    std::unique_ptr<HUDController> controller;
    auto perform = [&](const HUDCommand &command) {
        if (command.kind == HUDCommand::Kind::dismiss)
            controller->hide();
    };
    auto *root = new HUDRootView(model, **scratchpad, perform);
    controller = std::make_unique<HUDController>(model, root, perform);
    int hidden = 0;
    controller->onDidHide = [&] { ++hidden; };
    // What the application installs: the launcher hot key, Alt+Space, toggles the panel.
    controller->hotkeyHandler = [&](quint16 keyCode, quint64 flags) {
        if (keyCode != KeyCodes::space || flags != KeyModifiers::optionFlag)
            return false;
        controller->hide();
        return true;
    };

    controller->show(HUDMode::launcher);
    QLineEdit *search = root->launcher()->searchField();
    ASSERT_EVENTUALLY(controller->panel().isVisible() && search->hasFocus());
    // Keys faked before the panel has the grab or the focus would land in the target, so the
    // typing waits for either one.
    ASSERT_EVENTUALLY(QWidget::keyboardGrabber() == &controller->panel()
        || QGuiApplication::focusWindow() == controller->panel().windowHandle());

    for (quint32 key : {letter('d'), letter('o'), letter('c')})
        x11.tap(key);
    ASSERT_EVENTUALLY(search->text() == QStringLiteral("doc"));
    ASSERT_EVENTUALLY(model.query() == "doc");
    EXPECT_TRUE(x11.isWithin(x11.inputFocus(), targetWindow)) << "the panel took the X input focus";
    EXPECT_TRUE(target.text.isEmpty());

    x11.tap(KeyCodes::escape);
    ASSERT_EVENTUALLY(!controller->isVisible());
    EXPECT_EQ(hidden, 1);
    EXPECT_TRUE(x11.isWithin(x11.inputFocus(), targetWindow));
    // A plain letter after the hide shows that the keyboard went back to the target.
    x11.tap(letter('x'));
    ASSERT_EVENTUALLY(target.text == QStringLiteral("x"));

    // The launcher hot key while the panel holds its grab reaches the hot-key handler.
    controller->show(HUDMode::launcher);
    ASSERT_EVENTUALLY(controller->panel().isVisible() && search->hasFocus());
    x11.tap(KeyCodes::space, true);
    ASSERT_EVENTUALLY(!controller->isVisible());
    EXPECT_EQ(hidden, 2);
    // Neither the "doc" of the first showing nor a space from the hot key is left in the field.
    EXPECT_TRUE(search->text().isEmpty());
    // The target's text accumulates, so exactly "xy" also shows that nothing typed at the panel
    // leaked into it between the two letters.
    x11.tap(letter('y'));
    EXPECT_EVENTUALLY(target.text == QStringLiteral("xy"));
}

} // namespace
