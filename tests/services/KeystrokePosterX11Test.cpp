#include "tests/services/X11Fixture.h"

#include "services/KeyboardLayout.h"

#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

namespace {

bool setLayout(const QStringList &arguments)
{
    const bool ok = QProcess::execute(QStringLiteral("setxkbmap"), arguments) == 0;
    QTest::qWait(50);
    return ok;
}

class KeystrokePosterX11Test : public X11Fixture
{
protected:
    void TearDown() override { setLayout({QStringLiteral("-layout"), QStringLiteral("us")}); }
};

TEST_F(KeystrokePosterX11Test, ThePasteKeyFollowsTheLayoutAndFallsBackToTheUsPosition)
{
    struct Row
    {
        QStringList setxkbmap;
        std::optional<quint32> fromLayout;
    };
    const Row rows[] = {
        {{QStringLiteral("-layout"), QStringLiteral("us")}, 55},
        // Dvorak types "v" on the US "." key.
        {{QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-variant"), QStringLiteral("dvorak")}, 60},
        // A Cyrillic layout has no "v" at all: the US position is posted.
        {{QStringLiteral("-layout"), QStringLiteral("ru")}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.setxkbmap.join(QLatin1Char(' ')).toStdString());
        ASSERT_TRUE(setLayout(row.setxkbmap));
        EXPECT_EQ(KeyboardLayout::keyCode(u"v", sink.layout()), row.fromLayout);
    }
    EXPECT_EQ(sink.keycode(KeystrokeSink::NamedKey::letterV), 55u);
}

TEST_F(KeystrokePosterX11Test, AModifierTheUserHoldsIsReleasedBeforeThePasteAndPressedAgainAfterIt)
{
    TargetProcess recorder({QStringLiteral("--keys")});
    ASSERT_TRUE(recorder.waitReady());
    ASSERT_TRUE(recorder.activate());
    xcb_connection_t *c = X11Session::connection();
    constexpr quint8 xAltL = 64;
    xcb_test_fake_input(c, XCB_KEY_PRESS, xAltL, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);

    EXPECT_TRUE(KeystrokePoster::postPaste(sink, PasteStyle::standard));
    ASSERT_EVENTUALLY(!recorder.keys.isEmpty());
    EXPECT_EQ(recorder.keys[0].keycode, 55u);
    EXPECT_EQ(recorder.keys[0].state, 0x4u) << "Control alone, not Control+Alt";

    // Every press was paired with its release, and the Alt the user still holds is down again
    // in the server's state: no other key is down, and that one is.
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    ASSERT_TRUE(keymap);
    QList<int> down;
    for (int code = 0; code < 256; ++code) {
        if ((keymap->keys[code / 8] >> (code % 8)) & 1)
            down.append(code);
    }
    std::free(keymap);
    EXPECT_EQ(down, QList<int> {xAltL});

    // The next key the user types still carries the held Alt.
    recorder.keys.clear();
    xcb_test_fake_input(c, XCB_KEY_PRESS, 38, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, 38, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, xAltL, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
    ASSERT_EVENTUALLY(!recorder.keys.isEmpty());
    EXPECT_EQ(recorder.keys[0].keycode, 38u);
    EXPECT_EQ(recorder.keys[0].state & 0x8u, 0x8u) << "Alt (Mod1) held for the user's next key";
}

} // namespace
