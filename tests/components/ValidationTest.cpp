/*
 * Checks the input rules for form fields and the wording of their errors. The free functions test
 * an address or build a message from a label, and TextValidator applies one selected rule to a
 * text using its own label and list of taken names. The free field check returns no value for
 * acceptable input, while the validator returns an empty string.
 */
#include "components/TextValidator.h"
#include "components/Validation.h"

#include <gtest/gtest.h>

using namespace vantorel;
using namespace Qt::Literals::StringLiterals;

TEST(Validation, UrlSchemes)
{
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "http://a", true },
        { "https://example.com/x", true },
        { "ftp://host", true },
        { "ftp:", false },
        { "example.com", false },
        { "HTTP://example.com", false },
        { "Https://x", false },
        { " http://x", false },
        { "", false },
        { "file:///etc/passwd", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(validation::validateUrl(QString::fromUtf8(c.text)), c.valid) << c.text;
    // What a profile can be downloaded from: the web schemes alone.
    for (const auto& c : cases) {
        const bool web = c.valid && !QString::fromUtf8(c.text).startsWith(u"ftp"_s);
        EXPECT_EQ(validation::validateWebUrl(QString::fromUtf8(c.text)), web) << c.text;
    }
}

TEST(Validation, MessagesPutTheLabelFirst)
{
    EXPECT_EQ(validation::emptyTip(u"Port"_s), u"Port cannot be empty"_s);
    EXPECT_EQ(validation::urlTip(u"Value"_s), u"Value must be a url"_s);
    EXPECT_EQ(validation::numberTip(u"Port"_s), u"Port must be a number"_s);
    EXPECT_EQ(validation::portTip(u"Port"_s), u"Port must be between 1024 and 49151"_s);
    EXPECT_EQ(validation::existsTip(u"Name"_s), u"Current Name already exists"_s);
    // Emptiness is tested before the form of the address, so an empty field is told that it is
    // empty and not that it is no url.
    EXPECT_EQ(validation::validateUrlField(QString()), u"Value cannot be empty"_s);
    EXPECT_EQ(validation::validateUrlField(u"x"_s), u"Value must be a url"_s);
    EXPECT_EQ(validation::validateUrlField(u"https://x"_s), std::nullopt);
}

TEST(Validation, RulesOfTheTextValidator)
{
    using Rule = TextValidator::Rule;
    // An empty error means that the text is accepted. The port rows sit on both sides of each
    // limit, so 1024 and 49151 themselves are allowed, and "7890x" fails as a number before any
    // range is considered.
    const struct {
        Rule rule;
        const char* text;
        const char* error;
    } cases[] = {
        { Rule::None, "", "" },
        { Rule::NotEmpty, "", "Port cannot be empty" },
        { Rule::NotEmpty, "a", "" },
        { Rule::Url, "", "Port cannot be empty" },
        { Rule::Url, "nope", "Port must be a url" },
        { Rule::Url, "http://x", "" },
        { Rule::Number, "12a", "Port must be a number" },
        { Rule::Number, "-5", "" },
        { Rule::Port, "1023", "Port must be between 1024 and 49151" },
        { Rule::Port, "1024", "" },
        { Rule::Port, "49151", "" },
        { Rule::Port, "49152", "Port must be between 1024 and 49151" },
        { Rule::Port, "7890x", "Port must be a number" },
        { Rule::Unique, "taken", "Current Port already exists" },
        { Rule::Unique, "free", "" },
    };
    // One validator serves all rows. The label and the taken names stay set while the rule
    // changes, and the names matter just to the Unique rows.
    TextValidator validator;
    validator.setLabel(u"Port"_s);
    validator.setExisting({ u"taken"_s });
    for (const auto& c : cases) {
        validator.setRule(c.rule);
        EXPECT_EQ(validator.errorFor(QString::fromUtf8(c.text)), QString::fromUtf8(c.error)) << c.text;
    }
    // A custom check replaces the rule instead of adding to it. The last row left the rule at
    // Unique, under which "taken" is refused, yet with the check set it passes.
    validator.setCustom([](const QString& text) -> std::optional<QString> {
        return text == u"bad"_s ? std::optional(u"custom"_s) : std::nullopt;
    });
    EXPECT_EQ(validator.errorFor(u"bad"_s), u"custom"_s);
    EXPECT_EQ(validator.errorFor(u"taken"_s), QString());
}
