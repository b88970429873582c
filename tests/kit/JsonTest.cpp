/*
 * Fixes the exact bytes the JSON writer produces and the input the reader takes or refuses. The
 * writer tests compare whole documents, since layout, key order and escapes are part of the
 * format. The reader tests go through accepted values, refused input and the nesting limit, and
 * the last test sends one object through both.
 */
#include "kit/Json.h"

#include "kit/Unicode.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// The id, times and body are constant, so the expected documents differ just by the arguments
// given here.
QJsonObject snippetObject(
    const QString &title, const QString &trigger, const QStringList &tags, const std::optional<QString> &sourceAppName)
{
    QJsonObject snippet;
    // Inserted out of order on purpose: the writer sorts.
    snippet.insert(QStringLiteral("updatedAt"), QStringLiteral("2026-03-05T13:07:09Z"));
    snippet.insert(QStringLiteral("title"), title);
    snippet.insert(QStringLiteral("trigger"), trigger);
    snippet.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
    // A missing name leaves the key out instead of writing null.
    if (sourceAppName)
        snippet.insert(QStringLiteral("sourceAppName"), *sourceAppName);
    snippet.insert(QStringLiteral("isMonospaced"), true);
    snippet.insert(QStringLiteral("id"), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    snippet.insert(QStringLiteral("createdAt"), QStringLiteral("2026-03-01T08:15:30Z"));
    snippet.insert(QStringLiteral("body"), QStringLiteral("docker ps"));
    return snippet;
}

} // namespace

TEST(JsonWriter, WritesAPayloadInTheFixedForm)
{
    QJsonObject payload;
    payload.insert(QStringLiteral("trigger"), QStringLiteral("/docker"));
    payload.insert(QStringLiteral("title"), QString());
    payload.insert(QStringLiteral("tags"), QJsonArray {QStringLiteral("docker"), QStringLiteral("cli")});
    payload.insert(QStringLiteral("source"), QStringLiteral("cli"));
    payload.insert(QStringLiteral("id"), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
    payload.insert(QStringLiteral("folder"), QStringLiteral("Ops/Prod"));
    payload.insert(QStringLiteral("destination"), QStringLiteral("snippet"));
    payload.insert(QStringLiteral("createdAt"), QStringLiteral("2026-03-01T08:15:30Z"));
    payload.insert(QStringLiteral("content"), QStringLiteral("Grüße \"quoted\" \\ tab\t line\n日本 \U0001F600"));

    const QByteArray expected = "{\n"
                                "  \"content\" : \"Grüße \\\"quoted\\\" \\\\ tab\\t line\\n日本 \xF0\x9F\x98\x80\",\n"
                                "  \"createdAt\" : \"2026-03-01T08:15:30Z\",\n"
                                "  \"destination\" : \"snippet\",\n"
                                "  \"folder\" : \"Ops\\/Prod\",\n"
                                "  \"id\" : \"0F8FAD5B-D9CB-469F-A165-70867728950E\",\n"
                                "  \"source\" : \"cli\",\n"
                                "  \"tags\" : [\n"
                                "    \"docker\",\n"
                                "    \"cli\"\n"
                                "  ],\n"
                                "  \"title\" : \"\",\n"
                                "  \"trigger\" : \"\\/docker\"\n"
                                "}";
    EXPECT_EQ(Json::write(payload), expected);

    QJsonObject minimal;
    minimal.insert(QStringLiteral("tags"), QJsonArray());
    minimal.insert(QStringLiteral("content"), QStringLiteral("x"));
    // An empty array stays on one line.
    EXPECT_EQ(Json::write(minimal), QByteArray("{\n  \"content\" : \"x\",\n  \"tags\" : []\n}"));
}

TEST(JsonWriter, WritesAnExportWithNestedObjectsInArrays)
{
    QJsonObject captured;
    captured.insert(QStringLiteral("snippets"), QJsonArray());
    captured.insert(QStringLiteral("name"), QStringLiteral("Captured"));
    QJsonObject work;
    work.insert(QStringLiteral("snippets"),
        QJsonArray {snippetObject(QStringLiteral("Docker"), QStringLiteral("/docker"),
            {QStringLiteral("docker"), QStringLiteral("cli")}, QStringLiteral("Terminal"))});
    work.insert(QStringLiteral("name"), QStringLiteral("Work"));
    QJsonObject library;
    library.insert(
        QStringLiteral("unfiled"), QJsonArray {snippetObject(QStringLiteral("Plain"), QString(), {}, std::nullopt)});
    library.insert(QStringLiteral("folders"), QJsonArray {captured, work});
    library.insert(QStringLiteral("exportedAt"), QStringLiteral("2026-03-05T23:30:00Z"));

    // In a raw literal the backslash in \/docker is a real output byte and the indentation counts,
    // so reformatting this text breaks the test. Keys are sorted at each level, but arrays keep
    // their order.
    const QByteArray expected = R"({
  "exportedAt" : "2026-03-05T23:30:00Z",
  "folders" : [
    {
      "name" : "Captured",
      "snippets" : []
    },
    {
      "name" : "Work",
      "snippets" : [
        {
          "body" : "docker ps",
          "createdAt" : "2026-03-01T08:15:30Z",
          "id" : "0F8FAD5B-D9CB-469F-A165-70867728950E",
          "isMonospaced" : true,
          "sourceAppName" : "Terminal",
          "tags" : [
            "docker",
            "cli"
          ],
          "title" : "Docker",
          "trigger" : "\/docker",
          "updatedAt" : "2026-03-05T13:07:09Z"
        }
      ]
    }
  ],
  "unfiled" : [
    {
      "body" : "docker ps",
      "createdAt" : "2026-03-01T08:15:30Z",
      "id" : "0F8FAD5B-D9CB-469F-A165-70867728950E",
      "isMonospaced" : true,
      "tags" : [],
      "title" : "Plain",
      "trigger" : "",
      "updatedAt" : "2026-03-05T13:07:09Z"
    }
  ]
})";
    EXPECT_EQ(Json::write(library), expected);
}

TEST(JsonWriter, ScalarsAndEscapes)
{
    struct Row
    {
        QJsonValue value;
        QByteArray expected;
    };
    // 9007199254740993 is 2^53 + 1, which a double would turn into ...992, so integers must not
    // pass through one. Whole doubles lose their fraction part and minus zero its sign. Control
    // characters below U+0020 are escaped, but U+007F and U+2028 are written as they are.
    const Row rows[] = {
        {QJsonValue(QJsonValue::Null), "null"},
        {QJsonValue(true), "true"},
        {QJsonValue(false), "false"},
        {QJsonValue(0), "0"},
        {QJsonValue(-42), "-42"},
        {QJsonValue(qint64(9007199254740993LL)), "9007199254740993"}, // above 2^53: no rounding
        {QJsonValue(3.0), "3"},
        {QJsonValue(-0.0), "0"},
        {QJsonValue(0.5), "0.5"},
        {QJsonValue(0.1), "0.1"},
        {QJsonValue(-1.25e-7), "-1.25e-07"},
        {QJsonValue(1e300), "1e+300"},
        {QJsonValue(QString()), "\"\""},
        {QJsonValue(QStringLiteral("a/b")), "\"a\\/b\""},
        {QJsonValue(QStringLiteral("\b\f\r\x01\x1f\x7f")), "\"\\b\\f\\r\\u0001\\u001f\x7f\""},
        {QJsonValue(QString(QChar(u'\0'))), "\"\\u0000\""},
        {QJsonValue(QStringLiteral("\u2028\u00E9")), "\"\xE2\x80\xA8\xC3\xA9\""},
        {QJsonValue(QString(QChar(0xD800)) + QStringLiteral("x")), "\"\\ud800x\""},
        {QJsonValue(QStringLiteral("x") + QChar(0xDFFF)), "\"x\\udfff\""},
        {QJsonValue(QJsonArray()), "[]"},
        {QJsonValue(QJsonObject()), "{}"},
        {QJsonValue(QJsonArray {QJsonArray {1}, QJsonObject()}), "[\n  [\n    1\n  ],\n  {}\n]"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.expected.toStdString());
        const QByteArray written = Json::write(row.value);
        EXPECT_EQ(written, row.expected);
        EXPECT_TRUE(Unicode::isValidUtf8(written));
    }
}

TEST(JsonWriter, SortsKeysByCodePoint)
{
    QJsonObject object;
    // In UTF-16 this key starts with D83D, which is below FF01, so comparing code units would put
    // it before the next one. By code point 1F600 is above FF01 and comes last.
    object.insert(QStringLiteral("\U0001F600"), 1);
    object.insert(QStringLiteral("\uFF01"), 2);
    object.insert(QStringLiteral("b"), 3);
    object.insert(QStringLiteral("B"), 4);
    object.insert(QStringLiteral("ab"), 5);
    object.insert(QStringLiteral("a"), 6);
    EXPECT_EQ(Json::write(object),
        QByteArray("{\n  \"B\" : 4,\n  \"a\" : 6,\n  \"ab\" : 5,\n  \"b\" : 3,\n"
                   "  \"\xEF\xBC\x81\" : 2,\n  \"\xF0\x9F\x98\x80\" : 1\n}"));
}

TEST(JsonReader, AcceptsGoodInput)
{
    struct Row
    {
        QByteArray bytes;
        QJsonValue expected;
    };
    QJsonObject nested;
    nested.insert(QStringLiteral("a"), QJsonArray {1, 2.5, QJsonValue(QJsonValue::Null), true, QJsonObject()});
    nested.insert(QStringLiteral("b"), QStringLiteral("x"));
    const Row rows[] = {
        {"0", QJsonValue(0)},
        {" \t\r\n-12 \n", QJsonValue(-12)},
        {"9223372036854775807", QJsonValue(qint64(9223372036854775807LL))},
        {"9223372036854775808", QJsonValue(9223372036854775808.0)},
        {"1.5e3", QJsonValue(1500.0)},
        {"-0.25E-2", QJsonValue(-0.0025)},
        {"true", QJsonValue(true)},
        {"null", QJsonValue(QJsonValue::Null)},
        {R"("")", QJsonValue(QString())},
        {R"("\"\\\/\b\f\n\r\t")", QJsonValue(QStringLiteral("\"\\/\b\f\n\r\t"))},
        {R"("\u00e9\u00C9")", QJsonValue(QStringLiteral("\u00E9\u00C9"))},
        {R"("\ud83d\ude00")", QJsonValue(QStringLiteral("\U0001F600"))},
        {R"("\u0000")", QJsonValue(QString(QChar(u'\0')))},
        {"\"Gr\xC3\xBC\xC3\x9F"
         "e \xE6\x97\xA5 \xF0\x9F\x98\x80\"",
            QJsonValue(QStringLiteral("Grüße 日 \U0001F600"))},
        {"\"e\xCC\x81\"", QJsonValue(QStringLiteral("e\u0301"))}, // not NFC: kept as written
        {"[]", QJsonValue(QJsonArray())},
        {"{ }", QJsonValue(QJsonObject())},
        {R"({"b":"x","a":[1,2.5,null,true,{}]})", QJsonValue(nested)},
        {R"({"A":1,"a":2})", QJsonValue(QJsonObject {{QStringLiteral("A"), 1}, {QStringLiteral("a"), 2}})},
        // Canonically equivalent keys are still two keys.
        {"{\"\xC3\xA9\":1,\"e\xCC\x81\":2}",
            QJsonValue(QJsonObject {{QStringLiteral("\u00E9"), 1}, {QStringLiteral("e\u0301"), 2}})},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.bytes.toStdString());
        QString error;
        const auto value = Json::read(row.bytes, &error);
        ASSERT_TRUE(value.has_value()) << error.toStdString();
        EXPECT_EQ(*value, row.expected);
        // Success leaves the error text empty.
        EXPECT_TRUE(error.isEmpty());
    }
    // Integers stay integers.
    EXPECT_EQ(Json::read("42")->toVariant().typeId(), QMetaType::LongLong);
    EXPECT_EQ(Json::read("-0"), QJsonValue(0));
}

TEST(JsonReader, RefusesBadInputWithoutQuotingIt)
{
    struct Row
    {
        QByteArray bytes;
        const char *what;
    };
    // A repeated key is an error at any depth rather than the last one winning. A surrogate escape
    // is refused unless a high one is directly followed by a low one. 1e400 is beyond the range of
    // a double. The byte-order mark is refused here, although CLIEnvironment::readTextFile drops
    // it. The last row gives its length because the literal would otherwise end at the NUL.
    const Row rows[] = {
        {"", "empty"},
        {"   ", "only white space"},
        {"{", "unterminated object"},
        {"[1,", "unterminated array"},
        {"[1,]", "trailing comma in an array"},
        {R"({"a":1,})", "trailing comma in an object"},
        {R"({"a" 1})", "missing colon"},
        {R"({a:1})", "unquoted key"},
        {R"({"a":1,"a":2})", "duplicate key"},
        {R"({"x":{"secret":1,"secret":2}})", "duplicate key, nested"},
        {R"("\ud800")", "lone high surrogate escape"},
        {R"("\udc00")", "lone low surrogate escape"},
        {R"("\ud800\u0041")", "high surrogate followed by a letter"},
        {R"("\ud800\ud800")", "two high surrogates"},
        {R"("\u12")", "short escape"},
        {R"("\x41")", "unknown escape"},
        {"\"a\tb\"", "raw tab in a string"},
        {"\"a\nb\"", "raw line feed in a string"},
        {R"("abc)", "unterminated string"},
        {"'a'", "single quotes"},
        {"01", "leading zero"},
        {"+1", "plus sign"},
        {"1.", "no fraction digits"},
        {".5", "no integer digits"},
        {"1e", "no exponent digits"},
        {"-", "lone minus"},
        {"1e400", "out of range"},
        {"NaN", "NaN"},
        {"Infinity", "infinity"},
        {"tru", "truncated literal"},
        {"True", "capitalised literal"},
        {"1 2", "two values"},
        {"{} x", "content after the value"},
        {"/* c */ 1", "comment"},
        {"\xEF\xBB\xBF{}", "byte-order mark"},
        {"\"\xC0\xAF\"", "overlong UTF-8"},
        {"\"\xED\xA0\x80\"", "encoded surrogate"},
        {"\"\xE6\x97\"", "truncated UTF-8"},
        {QByteArray("{}\0", 3), "NUL after the value"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        QString error;
        EXPECT_FALSE(Json::read(row.bytes, &error).has_value());
        EXPECT_FALSE(error.isEmpty());
        // The nested duplicate row uses "secret" as its key, so an error that quotes the input is
        // caught here.
        EXPECT_FALSE(error.contains(QStringLiteral("secret")));
    }
    EXPECT_FALSE(Json::read("[1,]").has_value()); // no error text asked for
}

TEST(JsonReader, LimitsNestingDepth)
{
    // Gives well-formed arrays, so that depth is the sole reason for a refusal: 64 levels pass and
    // 65 fail.
    const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
    EXPECT_TRUE(Json::read(nested(64)).has_value());
    QString error;
    EXPECT_FALSE(Json::read(nested(65), &error).has_value());
    EXPECT_TRUE(error.contains(QStringLiteral("64")));
    // Far deeper input fails at the limit instead of exhausting the stack.
    EXPECT_FALSE(Json::read(QByteArray(1'000'000, '[')).has_value());
    // Objects count towards the same limit as arrays. The 65 levels are closed properly, so the
    // text is valid apart from its depth.
    QByteArray objects;
    for (int i = 0; i < 65; ++i)
        objects += "{\"a\":";
    objects += "1" + QByteArray(65, '}');
    EXPECT_FALSE(Json::read(objects).has_value());
}

TEST(Json, WhatIsWrittenReadsBackEqual)
{
    // The values are picked to be easy to lose: a quote and a slash, an emoji joined by U+200D, an
    // empty tag, control characters, and 0.1, which must be written with enough digits to read
    // back as the same double.
    QJsonObject object = snippetObject(QStringLiteral("T\u00EDtulo \"/\" \U0001F468\u200D\U0001F469"),
        QStringLiteral("/x"), {QStringLiteral("a"), QString()}, QStringLiteral("App"));
    object.insert(QStringLiteral("count"), 12);
    object.insert(QStringLiteral("ratio"), 0.1);
    object.insert(QStringLiteral("nothing"), QJsonValue(QJsonValue::Null));
    object.insert(QStringLiteral("control"), QStringLiteral("\x01\x1f\u2028"));
    const auto read = Json::read(Json::write(object));
    ASSERT_TRUE(read.has_value());
    // QJsonObject equality ignores insertion order, so the writer's sorting does not matter here.
    EXPECT_EQ(read->toObject(), object);
}
