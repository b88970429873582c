/*
 * Sends fake key events to a real X display and checks which hotkey ids the grabber reports. Each
 * test gets a new grabber whose handler appends every reported id to one list, and the keys are
 * pressed with XTest on the session's own connection. The tests wait with QTest, which keeps the
 * Qt event loop running, before they compare the list, and clear it before the next chord. Where a
 * rival is needed they open a second xcb connection, because a key grab conflicts only with one
 * made by another client.
 */
#include "platform/x11/X11HotkeyGrabber.h"

#include "platform/x11/X11Session.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

// X keycodes (evdev + 8) of the keys pressed here.
constexpr quint8 xAltL = 64, xSpace = 65, xCapsLock = 66, xNumLock = 77, xC = 54;
// These are the masks that grab() takes, not X's modifier bits. The chords below show the pairing:
// optionMask is the Alt key, and controlMask is the Super key (keycode 133), not Ctrl.
constexpr quint32 optionMask = 0x800, controlMask = 0x1000;

class HotkeyGrabberX11Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so the grabber stays null and the test body does not run;
        // the reset in TearDown accepts a null pointer.
        if (!X11Session::isAvailable())
            GTEST_SKIP() << "needs an X11 display";
        grabber = std::make_unique<X11HotkeyGrabber>();
        grabber->setHandler([this](quint32 id) { fired.append(id); });
    }
    // Ends the grabber while `fired`, which its handler writes to, still exists. Members are
    // destroyed in reverse order, so without this the list would go first.
    void TearDown() override { grabber.reset(); }

    static void key(quint8 type, quint8 code)
    {
        xcb_connection_t *c = X11Session::connection();
        // XTest reads the time as a delay, so XCB_CURRENT_TIME, which is 0, means at once. The
        // root and the coordinates matter only for pointer motion.
        xcb_test_fake_input(c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // A round trip: the server handles a connection's requests in order, so once this reply is
        // here the key event has been processed. The reply's content is not used.
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
    static void tap(quint8 code)
    {
        key(XCB_KEY_PRESS, code);
        key(XCB_KEY_RELEASE, code);
    }
    // The modifiers go down first because a passive grab compares the modifier state at the moment
    // the key is pressed. `repeats` adds presses with no release between them, as a held key does:
    // 5 gives six presses and one release.
    static void chord(std::initializer_list<quint8> modifiers, quint8 code, int repeats = 0)
    {
        for (quint8 m : modifiers)
            key(XCB_KEY_PRESS, m);
        key(XCB_KEY_PRESS, code);
        for (int i = 0; i < repeats; ++i)
            key(XCB_KEY_PRESS, code);
        key(XCB_KEY_RELEASE, code);
        for (quint8 m : modifiers)
            key(XCB_KEY_RELEASE, m);
    }
    // Waits long enough for a second, wrong, report to show up too.
    QList<quint32> firedAfterSettling()
    {
        (void)QTest::qWaitFor([this] { return !fired.isEmpty(); }, 3000);
        // Reached at the first report, or after 3 s without one; then the list is returned empty
        // and the caller's comparison fails.
        QTest::qWait(100);
        return fired;
    }

    std::unique_ptr<X11HotkeyGrabber> grabber;
    QList<quint32> fired;
};

// X compares a passive grab's modifiers exactly, locks included, so a grab for Alt alone would
// miss the press while CapsLock or NumLock is on. With either lock on, the chord must still give
// id 1, and only once.
TEST_F(HotkeyGrabberX11Test, FiresOncePerPressWithAnyLockState)
{
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0); // Alt+Space
    ASSERT_EQ(grabber->grab(2, 8, optionMask | controlMask), 0); // Alt+Super+C

    chord({xAltL}, xSpace);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});

    struct Lock
    {
        const char *name;
        quint8 key;
    };
    for (const Lock lock : {Lock {"CapsLock", xCapsLock}, Lock {"NumLock", xNumLock}}) {
        SCOPED_TRACE(lock.name);
        fired.clear();
        tap(lock.key);
        chord({xAltL}, xSpace);
        EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});
        // Switches the lock off again. Its state belongs to the server and would otherwise carry
        // over into the next round and into later tests.
        tap(lock.key);
    }

    fired.clear();
    chord({xAltL, 133}, xC);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {2});

    // Space alone, or with the wrong modifiers, is not the shortcut.
    fired.clear();
    tap(xSpace);
    // The modifiers of id 2 with the key of id 1: neither combination matches.
    chord({xAltL, 133}, xSpace);
    // There is no event to wait for when nothing should happen, so this gives a wrong report a
    // fixed time to arrive.
    QTest::qWait(150);
    EXPECT_TRUE(fired.isEmpty());
}

TEST_F(HotkeyGrabberX11Test, AutoRepeatIsIgnoredUntilTheKeyIsReleased)
{
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0);
    // Six presses must give one report; the second chord below shows that the release made the
    // shortcut ready again.
    chord({xAltL}, xSpace, 5);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});
    QTest::qWait(100);
    fired.clear();
    chord({xAltL}, xSpace);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});
}

// The panel takes the keyboard while the shortcut is still held: the press must not keep the
// passive grab active until the release.
TEST_F(HotkeyGrabberX11Test, AHitGivesTheKeyboardBackWhileTheKeyIsStillDown)
{
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0);
    key(XCB_KEY_PRESS, xAltL);
    key(XCB_KEY_PRESS, xSpace);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !fired.isEmpty(); }, 3000));

    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // The server refuses this with another status while a different client has the keyboard
    // actively grabbed. Success with Alt and Space still down shows that the grab from the hit has
    // ended.
    xcb_grab_keyboard_reply_t *reply = xcb_grab_keyboard_reply(
        other, xcb_grab_keyboard(other, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC), nullptr);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, XCB_GRAB_STATUS_SUCCESS);
    std::free(reply);
    xcb_disconnect(other);
    key(XCB_KEY_RELEASE, xSpace);
    key(XCB_KEY_RELEASE, xAltL);
}

TEST_F(HotkeyGrabberX11Test, ACombinationHeldByAnotherClientIsRefusedWithTheReason)
{
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    // xcb_request_check waits for the server's answer, so the rival grab is in place before the
    // grabber tries. Null means no error.
    xcb_generic_error_t *error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_1, xSpace, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    // The rival holds only the variant without lock modifiers, yet the combination as a whole must
    // be refused.
    EXPECT_EQ(grabber->grab(1, 49, optionMask), HotkeyGrabber::alreadyHeldStatus);
    // Closing the connection makes the server drop this client's grabs.
    xcb_disconnect(other);

    // Nothing half-grabbed was left behind: the combination can be grabbed now.
    EXPECT_EQ(grabber->grab(1, 49, optionMask), 0);
    chord({xAltL}, xSpace);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});
}

TEST_F(HotkeyGrabberX11Test, UngrabbedCombinationsDoNothing)
{
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0);
    grabber->ungrab(1);
    chord({xAltL}, xSpace);
    QTest::qWait(150);
    EXPECT_TRUE(fired.isEmpty());

    // Released grabs are really gone: another client can take the combination.
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0);
    // This time the grab is given up by destroying the grabber, with no call to ungrab().
    grabber.reset();
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    xcb_generic_error_t *error = xcb_request_check(
        other, xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_1, xSpace, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    // A combination still grabbed by a different client would give an access error here.
    EXPECT_EQ(error, nullptr);
    std::free(error);
    xcb_disconnect(other);
}

// The grab must survive both the change to `de` and the change back. The layout belongs to the
// server, so ending on `us` also sets what later tests run with.
TEST_F(HotkeyGrabberX11Test, StillFiresAfterAKeyboardLayoutSwitch)
{
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("de")}), 0);
    // Lets the event loop handle the keyboard change before the keys are pressed.
    QTest::qWait(100);
    chord({xAltL}, xSpace);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});
    ASSERT_EQ(QProcess::execute(QStringLiteral("setxkbmap"), {QStringLiteral("-layout"), QStringLiteral("us")}), 0);
    QTest::qWait(100);
    fired.clear();
    chord({xAltL}, xSpace);
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {1});
}

// Moves NumLock to another modifier (as a keyboard change can) and back.
class NumLockModifier
{
public:
    // `modifier` counts from Shift (0) to Mod5 (7).
    explicit NumLockModifier(int modifier)
    {
        xcb_connection_t *c = X11Session::connection();
        xcb_get_modifier_mapping_reply_t *reply
            = xcb_get_modifier_mapping_reply(c, xcb_get_modifier_mapping(c), nullptr);
        m_perModifier = reply->keycodes_per_modifier;
        const xcb_keycode_t *codes = xcb_get_modifier_mapping_keycodes(reply);
        // The mapping is eight rows, one for each modifier, of m_perModifier keycodes, where 0
        // marks a free slot. It is copied because `codes` points into the reply freed below.
        m_original.assign(codes, codes + 8 * m_perModifier);
        std::free(reply);
        std::vector<xcb_keycode_t> moved = m_original;
        for (xcb_keycode_t &code : moved) {
            if (code == xNumLock)
                code = 0;
        }
        // Takes the first free slot in the modifier's row. With modifier 5 and four keycodes per
        // row, that is the first 0 among entries 20 to 23.
        for (int i = 0; i < m_perModifier; ++i) {
            if (!moved[modifier * m_perModifier + i]) {
                moved[modifier * m_perModifier + i] = xNumLock;
                break;
            }
        }
        ok = set(moved);
    }
    ~NumLockModifier() { set(m_original); }
    // A constructor cannot return a failure, so the test has to check this before relying on the
    // new mapping.
    bool ok = false;

private:
    // Counts as done only when a reply came and reports success; the server answers busy, for
    // example, while an affected key is down.
    bool set(const std::vector<xcb_keycode_t> &codes)
    {
        xcb_connection_t *c = X11Session::connection();
        xcb_set_modifier_mapping_reply_t *reply = xcb_set_modifier_mapping_reply(
            c, xcb_set_modifier_mapping(c, quint8(m_perModifier), codes.data()), nullptr);
        const bool done = reply && reply->status == XCB_MAPPING_STATUS_SUCCESS;
        std::free(reply);
        return done;
    }
    int m_perModifier = 0;
    std::vector<xcb_keycode_t> m_original;
};

TEST_F(HotkeyGrabberX11Test, AGrabRefusedWhenMadeAgainAfterAKeyboardChangeIsReported)
{
    QList<QPair<quint32, qint32>> lost;
    grabber->setLossHandler([&](quint32 id, qint32 status) { lost.append({id, status}); });
    ASSERT_EQ(grabber->grab(1, 49, optionMask), 0);
    ASSERT_EQ(grabber->grab(2, 8, optionMask | controlMask), 0);

    // Another client holds Alt+Space with Mod3, a variant that is ours only once NumLock is Mod3.
    xcb_connection_t *other = xcb_connect(nullptr, nullptr);
    ASSERT_FALSE(xcb_connection_has_error(other));
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(other)).data->root;
    ASSERT_EQ(xcb_request_check(other,
                  xcb_grab_key_checked(other, 1, root, XCB_MOD_MASK_1 | XCB_MOD_MASK_3, xSpace, XCB_GRAB_MODE_ASYNC,
                      XCB_GRAB_MODE_ASYNC)),
        nullptr);

    // The change makes the grabber grab again with NumLock as Mod3, which runs into the rival's
    // Alt+Mod3+Space. The old mapping returns when this object goes out of scope.
    NumLockModifier numLockOnMod3(5); // Shift, Lock, Control, Mod1, Mod2, Mod3
    ASSERT_TRUE(numLockOnMod3.ok);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lost.isEmpty(); }, 5000)) << "no loss reported";
    // Exactly one loss: id 2 uses another key and meets no rival.
    EXPECT_EQ(lost, (QList<QPair<quint32, qint32>> {{1, HotkeyGrabber::alreadyHeldStatus}}));
    // The lost grab fires no more; the other one still does.
    chord({xAltL}, xSpace);
    chord({xAltL, 133}, xC);
    // Both chords are sent before this wait, so a report of id 1 would be in the list as well.
    EXPECT_EQ(firedAfterSettling(), QList<quint32> {2});
    xcb_disconnect(other);
}

} // namespace
