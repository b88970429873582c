/*
 * Checks which key codes are posted for paste, copy and left arrow, first at the layout lookup and
 * then at the poster on top of it. The lookup takes a layout's current group and core map and
 * gives a key code or none; the poster turns a paste style into modifiers and a key, using that
 * lookup for letters, and hands it to a fake sink that records strokes and codes.
 */
#include "services/KeyboardLayout.h"
#include "services/KeystrokePoster.h"

#include "tests/support/FakeKeystrokeSink.h"

#include <gtest/gtest.h>

namespace {

// Leaving out the core map makes it empty, so such a row can find its letter only in the group.
KeyboardLayoutData layoutOf(QList<KeyboardLayoutData::Key> group, QList<KeyboardLayoutData::Key> core = {})
{
    return KeyboardLayoutData {std::move(group), std::move(core)};
}

TEST(KeyboardLayoutTest, FindsTheLowestKeyTypingTheLetterExactly)
{
    struct Row
    {
        const char *name;
        KeyboardLayoutData layout;
        // No value means that neither map types the letter; the lookup itself does not fall back
        // to a US position.
        std::optional<quint32> expected;
    };
    const QString v = QStringLiteral("v");
    const QString upperV = QStringLiteral("V");
    const QString ve = QStringLiteral("м");
    const Row rows[] = {
        {"us", layoutOf({{54, QStringLiteral("c")}, {55, v}}), 55},
        {"lowest of two", layoutOf({{60, v}, {55, v}}), 55},
        {"case sensitive", layoutOf({{55, upperV}}), std::nullopt},
        {"russian group falls back to the core map", layoutOf({{55, ve}}, {{55, v}}), 55},
        {"group wins over core", layoutOf({{47, v}}, {{55, v}}), 47},
        {"nowhere", layoutOf({{55, ve}}, {{55, ve}}), std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(KeyboardLayout::keyCode(u"v", row.layout), row.expected) << row.name;
}

TEST(KeystrokePosterTest, PostsTheKeysOfEachPasteStyle)
{
    FakeKeystrokeSink sink;
    KeystrokePoster poster = KeystrokePoster::live(sink);
    EXPECT_TRUE(poster.paste(PasteStyle::standard));
    EXPECT_TRUE(poster.paste(PasteStyle::terminal));
    EXPECT_TRUE(poster.paste(PasteStyle::primarySelection));
    EXPECT_TRUE(poster.copy(PasteStyle::standard));
    EXPECT_TRUE(poster.copy(PasteStyle::terminal));
    EXPECT_FALSE(poster.copy(PasteStyle::primarySelection)) << "xterm gets no simulated copy";
    EXPECT_EQ(sink.strokes, (QStringList {"Ctrl+v", "Ctrl+Shift+v", "Shift+Insert", "Ctrl+c", "Ctrl+Shift+c"}));
}

TEST(KeystrokePosterTest, UsesTheLayoutsKeyAndFallsBackToTheUsPosition)
{
    FakeKeystrokeSink sink;
    // A Dvorak-like group: "v" on the US "." key, "c" on the US "i" key.
    sink.layoutData.currentGroup = {{31, QStringLiteral("c")}, {60, QStringLiteral("v")}};
    sink.layoutData.core.clear();
    EXPECT_TRUE(KeystrokePoster::postPaste(sink, PasteStyle::standard));
    EXPECT_TRUE(KeystrokePoster::postCopy(sink, PasteStyle::standard));
    // Neither map has a "v" now, as the core map was emptied above, so the poster uses 55, the US
    // position. The recorded codes are therefore 60 and 31 from the layout, then 55 from the
    // fallback.
    sink.layoutData.currentGroup = {{55, QStringLiteral("м")}};
    EXPECT_TRUE(KeystrokePoster::postPaste(sink, PasteStyle::standard));
    EXPECT_EQ(sink.keycodes, (QList<quint32> {60, 31, 55}));
}

TEST(KeystrokePosterTest, LeftArrowPostsOnePerCountAndReportsFailures)
{
    FakeKeystrokeSink sink;
    EXPECT_TRUE(KeystrokePoster::postLeftArrow(sink, 3));
    // Zero and negative counts post nothing and still count as success, so the three strokes below
    // all come from the first call.
    EXPECT_TRUE(KeystrokePoster::postLeftArrow(sink, 0));
    EXPECT_TRUE(KeystrokePoster::postLeftArrow(sink, -2));
    EXPECT_EQ(sink.strokes, (QStringList {"Left", "Left", "Left"}));

    // Key 55 is what a standard paste posts here, so a sink that fails on it must make the whole
    // paste report false.
    sink.failingKeycodes.insert(55);
    EXPECT_FALSE(KeystrokePoster::postPaste(sink, PasteStyle::standard));
    // The primary selection style needs the Insert key; when the sink has no code for it, the
    // paste fails as well.
    sink.named.remove(KeystrokeSink::NamedKey::insert);
    EXPECT_FALSE(KeystrokePoster::postPaste(sink, PasteStyle::primarySelection));
}

} // namespace
