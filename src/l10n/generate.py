#!/usr/bin/env python3
"""Builds the message tables and the accessor from the language data files.

Reads data/catalogue.json (arguments of the parameterised messages, the keys
that have no getter, the getters' own defaults) and one data file per
language, checks that they agree, and writes:

  <out>/l10n/AppLocalizations.h   the accessor, one getter per key read by name
  <out>/AppLocalizations.cpp      the getters and the lookup by key text
  <out>/LanguageTables.cpp        buildEnMessages() ... buildRuMessages()

Any disagreement (a key missing from a table, a stray key, a placeholder that
names no argument, a plural form a language does not have) stops the build.
"""

import argparse
import json
import re
import sys
from collections import OrderedDict
from pathlib import Path

# Locale name, build function, CLDR categories its plural messages may give.
LANGUAGES = [
    ("en", "buildEnMessages", {"one", "other"}),
    ("zh_CN", "buildZhCnMessages", {"other"}),
    ("ja", "buildJaMessages", {"other"}),
    ("ru", "buildRuMessages", {"one", "few", "many", "other"}),
]
CATEGORY_ENUM = {"one": "One", "few": "Few", "many": "Many", "other": "Other"}
PLACEHOLDER = re.compile(r"\{(\w+)\}")

CPP_KEYWORDS = set("""
alignas alignof and and_eq asm auto bitand bitor bool break case catch char
char8_t char16_t char32_t class compl concept const consteval constexpr
constinit const_cast continue co_await co_return co_yield decltype default
delete do double dynamic_cast else enum explicit export extern false float for
friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast
requires return short signed sizeof static static_assert static_cast struct
switch template this thread_local throw true try typedef typeid typename union
unsigned using virtual void volatile wchar_t while xor xor_eq
""".split())
# Members of the accessor that are not getters.
RESERVED = {"current", "hotkeyActionLabel", "restoreStrategyLabel", "messageForKey", "textForKey"}


class DataError(Exception):
    pass


def load_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f, object_pairs_hook=OrderedDict)
    except (OSError, ValueError) as e:
        raise DataError(f"{path}: {e}")


def getter_name(key):
    if key in RESERVED:
        raise DataError(f"key {key} collides with a member of AppLocalizations")
    return key + "_" if key in CPP_KEYWORDS else key


def cpp_string(text):
    """A UTF-16 literal body and its length in UTF-16 code units."""
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "?":
            out.append("\\?")  # keeps "??" sequences from reading as trigraphs anywhere
        elif ord(ch) < 0x20:
            out.append(f"\\x{ord(ch):02x}")
        else:
            out.append(ch)
    return "".join(out), len(text.encode("utf-16-le")) // 2


def literal(text):
    body, _ = cpp_string(text)
    return f'u"{body}"_s'


def template_expression(template, arg_index, what):
    """C++ expression joining the fixed parts and the arguments of a template."""
    parts = []
    pos = 0
    for m in PLACEHOLDER.finditer(template):
        if m.group(1) not in arg_index:
            raise DataError(f"{what}: placeholder {{{m.group(1)}}} names no argument")
        if m.start() > pos:
            parts.append(literal(template[pos:m.start()]))
        parts.append(f"argText(args, {arg_index[m.group(1)]})")
        pos = m.end()
    if pos < len(template):
        parts.append(literal(template[pos:]))
    if not parts:
        return "QString()"
    if len(parts) == 1:
        return f"QString({parts[0]})"
    return "QString(" + " + ".join(parts) + ")"


def used_placeholders(template):
    return {m.group(1) for m in PLACEHOLDER.finditer(template)}


def parse_arguments(catalogue):
    arguments = OrderedDict()
    for key, entries in catalogue["arguments"].items():
        parsed = []
        for entry in entries:
            name, _, kind = entry.partition(":")
            if kind not in ("int", "text") or not name.isidentifier():
                raise DataError(f"catalogue: bad argument {entry!r} of {key}")
            parsed.append((name, kind))
        arguments[key] = parsed
    return arguments


def check_message(lang, categories, key, value, arguments, plural_keys):
    what = f"{lang}.json: {key}"
    if key not in arguments:
        if not isinstance(value, str):
            raise DataError(f"{what}: takes no arguments, so it must be a text")
        return
    names = {n for n, _ in arguments[key]}
    if not isinstance(value, dict):
        raise DataError(f"{what}: takes arguments, so it must be an object")
    if key in plural_keys:
        forms = set(value)
        if "other" not in forms or not forms <= categories:
            raise DataError(f"{what}: plural forms {sorted(forms)} do not fit "
                            f"the language's categories {sorted(categories)}")
        if len(arguments[key]) != 1 or arguments[key][0][1] != "int":
            raise DataError(f"{what}: a plural message takes one integer")
        for form, text in value.items():
            if not isinstance(text, str) or not used_placeholders(text) <= names:
                raise DataError(f"{what}: form {form} is not a text over its arguments")
        if used_placeholders(value["other"]) != names:
            raise DataError(f"{what}: the other form must show the count")
    else:
        if set(value) != {"text"} or not isinstance(value["text"], str):
            raise DataError(f"{what}: a parameterised message is {{\"text\": ...}}")
        if used_placeholders(value["text"]) != names:
            raise DataError(f"{what}: must show each of {sorted(names)} and nothing else")


def load_tables(data_dir):
    catalogue = load_json(data_dir / "catalogue.json")
    arguments = parse_arguments(catalogue)
    tables = OrderedDict((lang, load_json(data_dir / f"{lang}.json")) for lang, _, _ in LANGUAGES)
    english = tables["en"]
    extra = catalogue.get("extraKeys", {})
    for key in arguments:
        if key not in english:
            raise DataError(f"catalogue: {key} has arguments but no English entry")
    plural_keys = {k for k in arguments if isinstance(english.get(k), dict) and "text" not in english[k]}
    for lang, _, categories in LANGUAGES:
        table = tables[lang]
        wanted = set(english) | set(extra.get(lang, []))
        if lang == "en" and extra.get("en"):
            raise DataError("catalogue: English has no extra keys")
        missing = sorted(wanted - set(table))
        stray = sorted(set(table) - wanted)
        if missing:
            raise DataError(f"{lang}.json lacks {len(missing)} keys: {', '.join(missing[:20])}")
        if stray:
            raise DataError(f"{lang}.json has keys no catalogue names: {', '.join(stray[:20])}")
        for key, value in table.items():
            check_message(lang, categories, key, value, arguments, plural_keys)
    all_keys = set()
    for table in tables.values():
        all_keys |= set(table)
    for list_name in ("formedKeysOnly", "unreadKeys"):
        for key in catalogue[list_name]:
            if key not in all_keys:
                raise DataError(f"catalogue: {list_name} names unknown key {key}")
    for key in catalogue["formedKeysOnly"]:
        for lang in tables:
            if key not in tables[lang]:
                raise DataError(f"{lang}.json lacks the formed key {key}")
    no_getter = set(catalogue["formedKeysOnly"]) | set(catalogue["unreadKeys"])
    getters = [k for k in english if k not in no_getter]
    for key, text in catalogue.get("lookupDefaults", {}).items():
        if key not in getters or key in arguments:
            raise DataError(f"catalogue: lookup default for {key}, which has no fixed-text getter")
        if not isinstance(text, str):
            raise DataError(f"catalogue: lookup default of {key} must be a text")
    return catalogue, arguments, tables, plural_keys, getters


HEADER_NOTE = "// Generated by src/l10n/generate.py from src/l10n/data; edit the data files instead.\n"


def cpp_params(arguments):
    return ", ".join(("qint64 " if kind == "int" else "const QString& ") + name for name, kind in arguments)


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def generate_header(arguments, getters, english):
    lines = [HEADER_NOTE, "#pragma once\n\n#include <QString>\n#include <QStringView>\n#include <QVariantList>\n\n",
             "namespace vantorel::l10n {\n\n",
             "// The message accessor: one getter per message key read by name, each\n"
             "// answering the key's text in the current language and carrying the\n"
             "// English text as its default. Instances hold no state, so any instance\n"
             "// follows every later change of language. A getter whose key is a C++\n"
             "// keyword ends in an underscore (delete_).\n",
             "class AppLocalizations final {\npublic:\n",
             "    // The accessor made by the latest language load.\n",
             "    static AppLocalizations current();\n\n"]
    for key in getters:
        name = getter_name(key)
        if key in arguments:
            lines.append(f"    QString {name}({cpp_params(arguments[key])}) const;\n")
        else:
            lines.append(f"    QString {name}() const;\n")
    lines.append("\n    // \"action_\" + a hot-key action's name.\n"
                 "    QString hotkeyActionLabel(QStringView actionName) const;\n"
                 "    // \"restoreStrategy_\" + a restore strategy's name.\n"
                 "    QString restoreStrategyLabel(QStringView strategyName) const;\n"
                 "    // A key formed at run time: it is its own default text.\n"
                 "    static QString messageForKey(const QString& key);\n"
                 "    // The getter of a key given as text, with its arguments in order;\n"
                 "    // a key with no getter is read as messageForKey. For QML.\n"
                 "    static QString textForKey(const QString& key, const QVariantList& arguments = {});\n"
                 "};\n\n"
                 "// The accessor of controllers, services, dialogs and the tray.\n"
                 "const AppLocalizations& appLocalizations();\n\n"
                 "} // namespace vantorel::l10n\n")
    return "".join(lines)


def generate_accessor(arguments, plural_keys, getters, english, lookup_defaults):
    out = [HEADER_NOTE,
           '#include "l10n/AppLocalizations.h"\n\n#include "l10n/MessageLookup.h"\n\n'
           "#include <QHash>\n\n",
           "using namespace Qt::StringLiterals;\n\nnamespace vantorel::l10n {\n\nnamespace {\n\n",
           "QString argText(const QVariantList& args, qsizetype i)\n{\n    return args.value(i).toString();\n}\n\n",
           "qint64 argCount(const QVariantList& args)\n{\n    return args.value(0).toLongLong();\n}\n\n"]
    # English forms of the parameterised getters, filled in with the arguments.
    for key in getters:
        if key not in arguments:
            continue
        index = {n: i for i, (n, _) in enumerate(arguments[key])}
        value = english[key]
        if key in plural_keys:
            for form in ("one", "other"):
                expr = template_expression(value[form], index, f"en.json: {key}")
                used = "args" if used_placeholders(value[form]) else "/*args*/"
                out.append(f"QString default_{key}_{form}(const QVariantList& {used})\n{{\n    return {expr};\n}}\n\n")
        else:
            expr = template_expression(value["text"], index, f"en.json: {key}")
            out.append(f"QString default_{key}(const QVariantList& args)\n{{\n    return {expr};\n}}\n\n")

    out.append("enum class Kind { Fixed, Plain, Plural };\n\n"
               "struct ReadByName {\n    Kind kind;\n    const char16_t* text;\n    qsizetype size;\n"
               "    QString (*format)(const QVariantList&);\n    QString (*pluralFormat)(const QVariantList&);\n};\n\n"
               "QString readByName(const QString& key, const ReadByName& entry, const QVariantList& args)\n{\n"
               "    switch (entry.kind) {\n"
               "    case Kind::Fixed:\n"
               "        return lookupMessage(QString(reinterpret_cast<const QChar*>(entry.text), entry.size), key, {});\n"
               "    case Kind::Plain:\n"
               "        return lookupMessage(entry.format(args), key, args);\n"
               "    case Kind::Plural:\n"
               "        return lookupPluralMessage(argCount(args), key, args, entry.format(args), entry.pluralFormat(args));\n"
               "    }\n    return lookupMessage(key, key, {});\n}\n\n"
               "const QHash<QString, ReadByName>& readByNameTable()\n{\n"
               "    static const QHash<QString, ReadByName> table = [] {\n"
               "        QHash<QString, ReadByName> t;\n"
               f"        t.reserve({len(getters)});\n")
    for key in getters:
        if key in plural_keys:
            entry = f"{{Kind::Plural, nullptr, 0, &default_{key}_one, &default_{key}_other}}"
        elif key in arguments:
            entry = f"{{Kind::Plain, nullptr, 0, &default_{key}, nullptr}}"
        else:
            body, size = cpp_string(lookup_defaults.get(key, english[key]))
            entry = f'{{Kind::Fixed, u"{body}", {size}, nullptr, nullptr}}'
        out.append(f"        t.insert({literal(key)}, ReadByName{entry});\n")
    out.append("        return t;\n    }();\n    return table;\n}\n\n} // namespace\n\n")

    out.append("AppLocalizations AppLocalizations::current()\n{\n    return AppLocalizations();\n}\n\n"
               "const AppLocalizations& appLocalizations()\n{\n"
               "    static const AppLocalizations accessor = AppLocalizations::current();\n"
               "    return accessor;\n}\n\n")
    for key in getters:
        name = getter_name(key)
        if key in arguments:
            args = arguments[key]
            init = ", ".join(n for n, _ in args)
            out.append(f"QString AppLocalizations::{name}({cpp_params(args)}) const\n{{\n"
                       f"    const QVariantList args{{{init}}};\n")
            if key in plural_keys:
                out.append(f"    return lookupPluralMessage({args[0][0]}, {literal(key)}, args, "
                           f"default_{key}_one(args), default_{key}_other(args));\n}}\n\n")
            else:
                out.append(f"    return lookupMessage(default_{key}(args), {literal(key)}, args);\n}}\n\n")
        else:
            text = lookup_defaults.get(key, english[key])
            out.append(f"QString AppLocalizations::{name}() const\n{{\n"
                       f"    return lookupMessage({literal(text)}, {literal(key)}, {{}});\n}}\n\n")
    out.append("QString AppLocalizations::hotkeyActionLabel(QStringView actionName) const\n{\n"
               "    return messageForKey(u\"action_\"_s + actionName);\n}\n\n"
               "QString AppLocalizations::restoreStrategyLabel(QStringView strategyName) const\n{\n"
               "    return messageForKey(u\"restoreStrategy_\"_s + strategyName);\n}\n\n"
               "QString AppLocalizations::messageForKey(const QString& key)\n{\n"
               "    return lookupMessage(key, QString(), {});\n}\n\n"
               "QString AppLocalizations::textForKey(const QString& key, const QVariantList& arguments)\n{\n"
               "    const auto& table = readByNameTable();\n"
               "    const auto found = table.constFind(key);\n"
               "    if (found == table.constEnd())\n        return messageForKey(key);\n"
               "    return readByName(key, found.value(), arguments);\n}\n\n"
               "} // namespace vantorel::l10n\n")
    return "".join(out)


def generate_tables(arguments, plural_keys, tables):
    out = [HEADER_NOTE,
           '#include "l10n/LanguageTables.h"\n\n#include "l10n/PluralRules.h"\n\n',
           "using namespace Qt::StringLiterals;\n\nnamespace vantorel::l10n {\n\nnamespace {\n\n",
           "struct FixedText {\n    const char16_t* key;\n    qsizetype keySize;\n"
           "    const char16_t* text;\n    qsizetype textSize;\n};\n\n",
           "QString fromLiteral(const char16_t* text, qsizetype size)\n{\n"
           "    return QString(reinterpret_cast<const QChar*>(text), size);\n}\n\n",
           "[[maybe_unused]] QString argText(const QVariantList& args, qsizetype i)\n{\n"
           "    return args.value(i).toString();\n}\n\n",
           "[[maybe_unused]] qint64 argCount(const QVariantList& args)\n{\n"
           "    return args.value(0).toLongLong();\n}\n\n",
           "QHash<QString, Message> buildTable(const FixedText* fixed, qsizetype fixedCount,\n"
           "    std::initializer_list<std::pair<QString, Message::Format>> parameterised)\n{\n"
           "    QHash<QString, Message> table;\n"
           "    table.reserve(fixedCount + qsizetype(parameterised.size()));\n"
           "    for (qsizetype i = 0; i < fixedCount; ++i)\n"
           "        table.insert(fromLiteral(fixed[i].key, fixed[i].keySize),\n"
           "            Message(fromLiteral(fixed[i].text, fixed[i].textSize)));\n"
           "    for (const auto& [key, format] : parameterised)\n"
           "        table.insert(key, Message(format));\n"
           "    return table;\n}\n\n"]
    build_bodies = []
    for lang, build_name, _ in LANGUAGES:
        table = tables[lang]
        ident = lang.replace("_", "")
        language = lang.split("_")[0]
        fixed_rows = []
        param_rows = []
        for key, value in table.items():
            if key not in arguments:
                kb, ks = cpp_string(key)
                tb, ts = cpp_string(value)
                fixed_rows.append(f'    {{u"{kb}", {ks}, u"{tb}", {ts}}},\n')
                continue
            index = {n: i for i, (n, _) in enumerate(arguments[key])}
            what = f"{lang}.json: {key}"
            fn = f"{ident}_{key}"
            if key in plural_keys:
                out.append(f"QString {fn}(const QVariantList& args)\n{{\n")
                if set(value) == {"other"}:
                    out.append(f"    return {template_expression(value['other'], index, what)};\n}}\n\n")
                else:
                    out.append(f"    switch (messagePluralCategory(u\"{language}\", argCount(args))) {{\n")
                    for form in ("one", "few", "many"):
                        if form in value:
                            out.append(f"    case PluralCategory::{CATEGORY_ENUM[form]}:\n"
                                       f"        return {template_expression(value[form], index, what)};\n")
                    out.append(f"    default:\n        return {template_expression(value['other'], index, what)};\n"
                               "    }\n}\n\n")
            else:
                out.append(f"QString {fn}(const QVariantList& args)\n{{\n"
                           f"    return {template_expression(value['text'], index, what)};\n}}\n\n")
            param_rows.append(f"            {{{literal(key)}, &{fn}}},\n")
        out.append(f"const FixedText k{ident}Fixed[] = {{\n")
        out.extend(fixed_rows)
        out.append("};\n\n")
        build_bodies.append(f"QHash<QString, Message> {build_name}()\n{{\n"
                            f"    return buildTable(k{ident}Fixed, std::size(k{ident}Fixed),\n"
                            "        {\n" + "".join(param_rows) + "        });\n}\n\n")
    out.append("} // namespace\n\n")
    out.extend(build_bodies)
    out.append("} // namespace vantorel::l10n\n")
    return "".join(out)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", required=True, type=Path)
    parser.add_argument("--out", required=True, type=Path)
    options = parser.parse_args()
    try:
        catalogue, arguments, tables, plural_keys, getters = load_tables(options.data)
        english = tables["en"]
        lookup_defaults = catalogue.get("lookupDefaults", {})
        header = generate_header(arguments, getters, english)
        accessor = generate_accessor(arguments, plural_keys, getters, english, lookup_defaults)
        language_tables = generate_tables(arguments, plural_keys, tables)
    except DataError as e:
        print(f"generate.py: {e}", file=sys.stderr)
        return 1
    write(options.out / "l10n" / "AppLocalizations.h", header)
    write(options.out / "AppLocalizations.cpp", accessor)
    write(options.out / "LanguageTables.cpp", language_tables)
    return 0


if __name__ == "__main__":
    sys.exit(main())
