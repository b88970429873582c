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

TEST_F(KeystrokePosterX11Test, AModifierTheUserHoldsIsReleasedBeforeThePaste)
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

    // Every press was paired with its release: no key is left down.
    xcb_query_keymap_reply_t *keymap = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    ASSERT_TRUE(keymap);
    bool anyDown = false;
    for (quint8 byte : keymap->keys)
        anyDown = anyDown || byte != 0;
    std::free(keymap);
    EXPECT_FALSE(anyDown);
}

} // namespace
