/*
 * Pins the one text form of a UUID that Uuids writes and reads: 36 characters with hyphens and no
 * braces, upper case on output, either case on input. Output is compared with literals, input with
 * QUuid's own parser, and a random value goes through both directions.
 */
#include "kit/Uuids.h"

#include <gtest/gtest.h>

TEST(Uuids, WritesUpperCaseWithoutBraces)
{
    const QUuid uuid = QUuid::fromString(QStringLiteral("{0f8fad5b-d9cb-469f-a165-70867728950e}"));
    EXPECT_EQ(Uuids::toText(uuid), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    EXPECT_EQ(Uuids::toText(QUuid()), QStringLiteral("00000000-0000-0000-0000-000000000000"));
    const QUuid fresh = QUuid::createUuid();
    EXPECT_EQ(Uuids::toText(fresh).size(), 36);
    EXPECT_EQ(Uuids::fromText(Uuids::toText(fresh)), fresh);
}

TEST(Uuids, ReadsOnlyTheBareForm)
{
    const QUuid expected = QUuid::fromString(QStringLiteral("0f8fad5b-d9cb-469f-a165-70867728950e"));
    EXPECT_EQ(Uuids::fromText(u"0F8FAD5B-D9CB-469F-A165-70867728950E"), expected);
    EXPECT_EQ(Uuids::fromText(u"0f8fad5b-d9cb-469f-a165-70867728950e"), expected);
    EXPECT_EQ(Uuids::fromText(u"0f8fAD5B-d9cb-469F-a165-70867728950e"), expected);
    // The nil UUID is a valid value, so only has_value() tells it from a failed parse.
    EXPECT_EQ(Uuids::fromText(u"00000000-0000-0000-0000-000000000000"), QUuid());

    // Each entry breaks the form in one way, among them 35 and 37 characters, a trailing newline,
    // a hyphen one place early and a full-width zero, which is a Unicode digit but no ASCII one.
    const char16_t *bad[] = {
        u"",
        u"{0F8FAD5B-D9CB-469F-A165-70867728950E}",
        u"0F8FAD5BD9CB469FA16570867728950E",
        u"0F8FAD5B-D9CB-469F-A165-70867728950",
        u"0F8FAD5B-D9CB-469F-A165-70867728950E0",
        u" 0F8FAD5B-D9CB-469F-A165-70867728950E",
        u"0F8FAD5B-D9CB-469F-A165-70867728950E\n",
        u"0F8FAD5B_D9CB-469F-A165-70867728950E",
        u"0F8FAD5-BD9CB-469F-A165-70867728950E",
        u"0G8FAD5B-D9CB-469F-A165-70867728950E",
        u"０F8FAD5B-D9CB-469F-A165-70867728950E",
    };
    for (const char16_t *text : bad) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_FALSE(Uuids::fromText(text).has_value());
    }
}
