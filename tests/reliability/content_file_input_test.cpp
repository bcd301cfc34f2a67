// Content files with faults: every loader records a fault naming the file and what is wrong, and
// never crashes, whatever the file holds. The fuzz targets content_* found the cases marked below.
#include "core/GameSetup.h"
#include "garage/CarCatalogue.h"
#include "level/content/CityContent.h"
#include "level/content/LevelContent.h"
#include "level/content/PointContent.h"
#include "level/content/RoadContent.h"
#include "shared/ContentErrors.h"
#include "tests/engine/store/temp_dir.h"
#include "tests/level/content_fixture.h"
#include "text/LangMgr.h"
#include "traffic/content/CrossingContent.h"
#include "traffic/content/TrafficCarContent.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

using content_test::kSourceRoot;

/// Loads `path` as the content file `name` with that file's own loader.
ContentErrors loadAs(const std::string& name, const std::filesystem::path& path) {
    // Built on the first call and shared by all later ones, so the art is not set up again for
    // each case. It must stay above cars, whose initialiser already reads sprites.
    static SpriteLibrary sprites(kSourceRoot / "assets" / "art");
    // Crossings are loaded against a set of traffic cars, so the game's own set is kept ready
    // here. Its faults go into a local list that is dropped, so they can't mix with those of the
    // file under test; traffic_cars.json gets its own check through its branch below.
    static const TrafficCarContent cars = [] {
        ContentErrors real;
        return TrafficCarContent::load(kSourceRoot / "content" / "traffic_cars.json", sprites, real);
    }();
    // CityContent reads two files at once. The one not under test comes from the game's content
    // folder, so a fault in the result stems from `path`.
    const std::filesystem::path real = kSourceRoot / "content";
    ContentErrors errors;
    if (name == "roads.json") {
        RoadContent::load(path, sprites, errors);
    } else if (name == "points.json") {
        PointContent::load(path, sprites, errors);
    } else if (name == "cities.json") {
        CityContent::load(path, real / "destinations.json", sprites, errors);
    } else if (name == "destinations.json") {
        CityContent::load(real / "cities.json", path, sprites, errors);
    } else if (name == "traffic_cars.json") {
        TrafficCarContent::load(path, sprites, errors);
    } else if (name == "crossings.json") {
        CrossingContent::load(path, cars, sprites, errors);
    } else if (name == "cars.json") {
        CarCatalogue::load(path, sprites, errors);
    } else {
        // A non-fatal failure: the function still returns, with an empty error list, so a name
        // added to kFiles without a branch here is reported instead of passing as a file without
        // faults.
        ADD_FAILURE() << "no loader for " << name;
    }
    return errors;
}

// Each name serves three ways: it picks the branch in loadAs, it is the file's name in the content
// folder and in the temporary one, and it is the prefix expected in messages. words.json is absent
// because loadAs has no branch for it.
const char* const kFiles[] = {"roads.json",        "points.json",    "cities.json", "destinations.json",
                              "traffic_cars.json", "crossings.json", "cars.json"};

// Runs each broken text through each loader. The shape of every message is checked, and the exact
// first message too where the case gives one.
TEST(ContentFileInput, EveryLoaderNamesTheFileAndTheFault) {
    struct Case {
        const char* what;
        std::string text;
        /// The fault expected for the file itself; empty: any fault naming the file and an entry.
        std::string fault;
    };
    // The binary case passes its length, 4, because the text starts with a zero byte and would
    // otherwise end up empty. The parser takes that byte as the end of input, hence 1:1. "{
    // \"pieces\": [" is 13 bytes long, so its end is reported at column 14. The 100 000 open
    // brackets are never closed, so the depth limit has to act before the parser can complain
    // about the missing end.
    const Case cases[] = {
        {"missing", "", ": file: cannot be opened: No such file or directory"},
        {"not JSON", "{ \"pieces\": [",
         ":1:14: syntax error while parsing value - unexpected end of input; expected '[', '{', or a "
         "literal"},
        {"binary", std::string("\x00\xff\xfe{", 4),
         ":1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},
        {"an array", "[1, 2, 3]", ": file: is not a JSON object"},
        {"a string", "\"content\"", ": file: is not a JSON object"},
        {"nested 100 000 deep", std::string(100000, '['),
         ": file: nests lists and objects deeper than 64 levels"},
        {"objects nested deep",
         [] {
             // 5000 objects around a 1, all properly closed: the text is valid JSON, so depth is
             // the one thing wrong with it.
             std::string text;
             for (int i = 0; i < 5000; ++i) {
                 text += "{\"a\":";
             }
             return text + "1" + std::string(5000, '}');
         }(),
         ": file: nests lists and objects deeper than 64 levels"},
        {"empty object", "{}", ""},
        {"wrong types everywhere",
         R"({"pieces": 1, "normal": "x", "video": {}, "vip": null, "cities": [1], "destinations": true,
             "models": [[]], "pools": 3, "train": [], "crossings": "none", "own": 5, "pickUpLines": {},
             "DropLines": [null], "Decos": [1.5], "LocationPoint": 0, "StartLine": [], "Finish": "x"})",
         ""},
    };
    engine::test::TempDir dir;
    for (const char* name : kFiles) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(name) + ", " + c.what);
            // The broken copy keeps the real file's name, since the messages are expected to start
            // with that name.
            const std::filesystem::path path = dir.path() / name;
            // Clears what the previous case left, so the "missing" case holds wherever it stands
            // in the table. Removing a file that isn't there is not an error.
            std::filesystem::remove(path);
            // The conversion to std::string makes this compare characters; two plain const char
            // pointers would compare addresses.
            if (c.what != std::string("missing")) {
                // The stream is a temporary, so it is flushed and closed at the end of this
                // statement, before the loader opens the file.
                std::ofstream(path, std::ios::binary) << c.text;
            }
            const ContentErrors errors = loadAs(name, path);
            // Fatal on purpose: front() below must not be called on an empty list.
            ASSERT_FALSE(errors.empty());
            for (const std::string& message : errors.messages()) {
                // The file as the content folder names it, then a position or an entry, then the fault.
                const std::string file = std::string(name);
                // rfind with position 0 can match only at the start, which makes this a prefix
                // test.
                EXPECT_EQ(message.rfind(file + ":", 0), 0u) << message;
                // Starts past the colon after the file name and one more character, so the
                // separator right after the name isn't taken for the end of the entry. In
                // "roads.json: file: is not..." the search starts at 12, the "f", and finds the
                // colon after "file"; in "roads.json:1:14: syntax..." it finds the one after 14.
                const auto entryEnd = message.find(": ", file.size() + 2);
                EXPECT_NE(entryEnd, std::string::npos) << "no entry named: " << message;
                // If no entry was found, npos + 2 wraps round to 1 and this check passes, leaving
                // the report to the one above.
                EXPECT_GT(message.size(), entryEnd + 2) << "no fault named: " << message;
            }
            // For the empty object and the wrong types the first fault differs from file to file,
            // so these cases stop at the shape of the messages.
            if (!c.fault.empty()) {
                EXPECT_EQ(errors.messages().front(), name + c.fault);
            }
        }
    }
}

// The counterpart of the broken cases: a loader that rejected everything would pass those but fail
// here.
TEST(ContentFileInput, TheGameFilesLoadWithoutAFault) {
    for (const char* name : kFiles) {
        const ContentErrors errors = loadAs(name, kSourceRoot / "content" / name);
        // The streamed part is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(errors.empty()) << name << ": " << errors.messages().front();
    }
}

// Counts and sizes that make no sense (negative masses, zero sizes, curves of no or billions of
// segments, integers past an int, an index given as text): each is a fault naming the file and field.
TEST(ContentFileInput, NonsenseCountsAndSizesAreFaults) {
    using nlohmann::json;
    // `pointer` is a JSON pointer: "/pieces/3/path/segmentsForCurve" goes to the fourth piece, as
    // list indices count from 0. A `value` written as a braced list of numbers becomes a JSON
    // array.
    struct Case {
        const char* file;
        const char* pointer;
        json value;
        std::string fault; // a fault that names the entry and says what is wrong
    };
    // The truncated 1 would lie within the 1 to 100 allowed for segmentsForCurve, so such a read
    // would pass unnoticed; the expected text therefore quotes the full number.
    const json big = 4294967297; // 2^32 + 1: truncated to 1 by a careless read
    // Each case changes one field. 1e39 is a valid double but lies above the largest float, about
    // 3.4e38. The first bounds have equal first and third numbers, so no width; the second have
    // both pairs the wrong way round. City 3 with index 4 has the right type but disagrees with
    // its place in the list. Where the text gives a range, changing that limit in the loader means
    // changing it here too.
    const Case cases[] = {
        {"roads.json", "/pieces/3/path/segmentsForCurve", 0,
         "piece 3 path: field \"segmentsForCurve\" is 0, must be 1 to 100"},
        {"roads.json", "/pieces/3/path/segmentsForCurve", 2147483647, "\"segmentsForCurve\" is 2147483647"},
        {"roads.json", "/pieces/3/path/segmentsForCurve", big, "\"segmentsForCurve\" is 4294967297"},
        {"roads.json", "/pieces/3/path/segmentsForCurve", -4, "\"segmentsForCurve\" is -4"},
        {"roads.json", "/pieces/3/art/bounds", {7.16, -3.0, 7.16, 3.0}, "piece 3 art: \"bounds\" must be"},
        {"roads.json", "/pieces/3/art/bounds", {7.16, 3.0, -7.16, -3.0}, "piece 3 art: \"bounds\" must be"},
        {"roads.json", "/pieces/4/FixedPointTypeIndex/0", 7, "piece 4: field \"FixedPointTypeIndex\" is 7"},
        {"roads.json", "/pieces/3/rotation", 1e39, "piece 3: field \"rotation\" is out of range"},
        {"points.json",
         "/pickUpLines/0/children/3/size",
         {0, 0.7},
         "pickUpLines 0 child \"Sign\": field \"size\" is 0, must be 0.01 to 100"},
        {"points.json", "/pickUpLines/0/children/4/size", {0.14, -3.2}, "field \"size\" is -3.2"},
        {"points.json", "/pickUpLines/0/children/0/trigger/size", {3.0, 0}, "trigger: field \"size\" is 0"},
        {"points.json",
         "/pickUpLines/0/children/1/trigger/size",
         {-3.0, 0.3},
         "trigger: field \"size\" is -3"},
        {"points.json", "/pickUpLines/2/index", "2", "pickUpLines 2: field \"index\" is not an integer"},
        {"points.json", "/LocationPoint/textSize", -0.42, "LocationPoint: field \"textSize\" is -0.42"},
        {"points.json", "/LocationPoint/textSize", 0, "LocationPoint: field \"textSize\" is 0"},
        {"points.json", "/LocationPoint/badgeSize", {0, 1.2}, "LocationPoint: field \"badgeSize\" is 0"},
        {"points.json", "/LocationPoint/textColour", "#zzzzzz", "field \"textColour\" is not a colour"},
        {"points.json", "/StartLine/size", {-0.5, 3.0}, "StartLine: field \"size\" is -0.5"},
        {"points.json", "/StartLine/trigger/size", {0, 0}, "StartLine trigger: field \"size\" is 0"},
        {"points.json", "/StartLine/TimeToAnimate", -1, "StartLine: field \"TimeToAnimate\" is -1"},
        {"points.json", "/Finish/trigger/size", {1e9, 3.4}, "Finish trigger: field \"size\" is 1000000000"},
        // Positions: a finish out of the taxi's reach, or a road that starts 2^31 units away, made level 1
        // unwinnable.
        {"points.json",
         "/Finish/trigger/centre",
         {0, 1e6},
         "Finish trigger: field \"centre\" is 1000000, must be -20 to 20"},
        {"points.json", "/Finish/trigger/centre", {0, 25}, "Finish trigger: field \"centre\" is 25"},
        {"points.json",
         "/StartLine/position",
         {0, 0, -2147483648.0},
         "StartLine: field \"position\" is -2147483648"},
        {"roads.json", "/initialGapY", 2147483648.0,
         "file: field \"initialGapY\" is 2147483648, must be 0 to 100"},
        {"roads.json", "/pieces/4/FixedPoints/0", {1e7, 0}, "piece 4: field \"FixedPoints\" is 10000000"},
        {"cities.json",
         "/cities/0/monument/monumentPosition",
         {0, 5e4},
         "field \"monumentPosition\" is 50000"},
        {"cities.json", "/cities/0/monument/monumentScale", 0,
         "city 0 monument: field \"monumentScale\" is 0"},
        {"cities.json", "/cities/4/monument/monumentScale", -1, "field \"monumentScale\" is -1"},
        {"cities.json", "/cities/3/index", "3", "city 3: field \"index\" is not an integer"},
        {"cities.json", "/cities/3/index", 4, "city 3: \"index\" must be 3"},
        {"cities.json", "/secondMonuments/0/city", 4, "second monument 0: \"city\" must be 0"},
        {"cities.json", "/Location_Index/0", big, "\"Location_Index\" holds an entry that is not an integer"},
        {"destinations.json", "/destinations/1/NormalMonumentScale", 0,
         "destination 1: field \"NormalMonumentScale\" is 0"},
        {"destinations.json", "/destinations/1/index", "1",
         "destination 1: field \"index\" is not an integer"},
        {"traffic_cars.json", "/carMass", -1, "file: field \"carMass\" is -1"},
        {"traffic_cars.json", "/carMass", 0, "file: field \"carMass\" is 0"},
        {"traffic_cars.json", "/carDamping", -1.5, "file: field \"carDamping\" is -1.5"},
        {"traffic_cars.json", "/train/mass", -40, "train: field \"mass\" is -40"},
        {"traffic_cars.json", "/sortingOrder", big, "file: field \"sortingOrder\" is out of range"},
        {"crossings.json", "/laneWidth", 0, "file: field \"laneWidth\" is 0"},
        {"crossings.json", "/areaDepth", -0.6, "file: field \"areaDepth\" is -0.6"},
        {"crossings.json", "/templates/0/halfLength", 1e6, "template 0: field \"halfLength\" is 1000000"},
        {"crossings.json", "/templates/0/halfLength", 0, "template 0: field \"halfLength\" is 0"},
        {"crossings.json", "/templates/0/roadTypes/0", 99, "template 0: field \"roadTypes\" is 99"},
        {"crossings.json", "/templates/0/lanes/0/speed", {-3, 7}, "template 0 lane 0: \"speed\" must be"},
        {"crossings.json", "/templates/0/lanes/0/speed", {3, 1e9}, "template 0 lane 0: \"speed\" must be"},
        {"crossings.json", "/templates/39/speed", {-7, 10}, "template 39: \"speed\" must be"},
        {"crossings.json", "/templates/39/gap", {0, 8}, "template 39: \"gap\" must be"},
        {"cars.json", "/NormalSkidMarkColor/fromAlpha", 2, "NormalSkidMarkColor: field \"fromAlpha\" is 2"},
        {"cars.json", "/NormalSkidMarkColor/toAlpha", -0.5, "field \"toAlpha\" is -0.5"},
    };
    engine::test::TempDir dir;
    for (const Case& c : cases) {
        // The trace carries the spoilt value, as several cases share a file and pointer and differ
        // in nothing else.
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer + " = " + c.value.dump());
        std::ifstream in(kSourceRoot / "content" / c.file);
        json data = json::parse(in);
        // Writing through a pointer that leads nowhere would quietly add a new field. This stops
        // the test when the content has been rearranged and the pointer no longer fits.
        ASSERT_TRUE(data.contains(json::json_pointer(c.pointer)));
        // The rest of the document stays as the game has it, so the faults come from this one
        // change.
        data[json::json_pointer(c.pointer)] = c.value;
        const std::filesystem::path path = dir.path() / c.file;
        std::ofstream(path) << data.dump();
        const ContentErrors errors = loadAs(c.file, path);
        // One bad value may cause more than one message, so the expected text is searched for in
        // all of them joined together.
        std::string all;
        for (const std::string& message : errors.messages()) {
            all += message + "\n";
        }
        EXPECT_NE(all.find(c.fault), std::string::npos) << all;
    }
}

/// The 1-based line and column of byte `offset` in `text`, as "line:column".
std::string lineColumn(const std::string& text, std::size_t offset) {
    // The byte at `offset` is left out, so a fault on a newline counts as the last column of the
    // line it ends, not as the start of the next.
    const std::string before = text.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t lineStart = before.rfind('\n');
    const std::size_t column = offset - (lineStart == std::string::npos ? 0 : lineStart + 1) + 1;
    return std::to_string(line) + ":" + std::to_string(column);
}

// One slip of the pen in a copy of a game file: the fault names the file, the line and the column of
// the token where the parser stopped, and what it expected there.
TEST(ContentFileInput, ASyntaxErrorNamesFileLineAndColumn) {
    // `spoil` edits the text in place, and the offset it returns refers to the text after the
    // edit.
    struct Case {
        const char* file;
        const char* what;
        /// Spoils the text; returns the byte offset the fault must point at.
        std::function<std::size_t(std::string&)> spoil;
        std::string fault;
    };
    // Deletes the comma that ends the first line holding `mark`; the fault is at the next token.
    auto deleteComma = [](const char* mark) {
        // Captures the pointer, not a copy of the characters, so `mark` has to outlive the lambda;
        // the callers pass string literals, which do.
        return [mark](std::string& text) {
            // Looks for a comma directly before a newline, which passes over commas inside a list
            // written on one line. If the mark is gone from the content, the search gives npos and
            // erase throws, so the case fails instead of testing an unspoilt file.
            const std::size_t comma = text.find(",\n", text.find(mark));
            text.erase(comma, 1);
            // After the erase this position holds the newline, so the search skips it and the
            // indent and lands on the first byte of the next token.
            return text.find_first_not_of(" \n", comma);
        };
    };
    // Where the fault points depends on its kind: at the start of an unexpected token, at the
    // first wrong byte of a literal, at the start of a number that overflows, or one past the last
    // byte when the text ends early.
    const Case cases[] = {
        {"roads.json", "a comma deleted between two fields", deleteComma("\"dash\":"),
         "syntax error while parsing object - unexpected string literal; expected ',' or '}'"},
        {"roads.json", "a comma deleted in a list", deleteComma("\"placements\":"),
         "syntax error while parsing array - unexpected number literal; expected ',' or ']'"},
        {"points.json", "a comma deleted after a text", deleteComma("\"tag\":"),
         "syntax error while parsing object - unexpected string literal; expected ',' or '}'"},
        {"crossings.json", "a comma too many",
         [](std::string& text) {
             // Finds the first closing brace after the mark that stands on its own line, indented
             // by one space. The comma goes in before that newline, so the brace moves on by one
             // byte and is looked up again.
             const std::size_t end = text.find("\n }", text.find("\"signLayouts\":"));
             text.insert(end, ",");
             return text.find('}', end + 1);
         },
         "syntax error while parsing object key - unexpected '}'; expected string literal"},
        {"words.json", "a closing quote missing",
         [](std::string& text) {
             // The mark is seven bytes long with its quotes, so the closing quote sits 6 after its
             // start.
             const std::size_t quote = text.find("\"LEVEL\"") + 6;
             text.erase(quote, 1);
             // The string runs on into the line's end.
             return text.find('\n', quote);
         },
         "syntax error while parsing value - invalid string: control character U+000A (LF) must be escaped "
         "to \\u000A or \\n"},
        {"cars.json", "a literal misspelt",
         [](std::string& text) {
             text = "{\n  \"socialCar\": ture\n}\n";
             return text.find("ture") + 1; // the "u" where true's "r" belongs
         },
         "syntax error while parsing value - invalid literal"},
        {"traffic_cars.json", "the file cut short",
         [](std::string& text) {
             // Drops everything after the last list, including the brace that closes the outer
             // object. The parser then stops at the end of the text, and size() is the offset just
             // past its last byte.
             text.resize(text.rfind(']') + 1);
             return text.size();
         },
         "syntax error while parsing object - unexpected end of input; expected ',' or '}'"},
        {"cities.json", "a number too large to hold",
         [](std::string& text) {
             // 1e999 is well-formed JSON but exceeds the largest double, about 1.8e308, so the
             // number's value is the fault and not its spelling.
             text = "{\n  \"cityNames\": 1e999\n}\n";
             return text.find("1e999");
         },
         "number overflow parsing '1e999'"},
    };
    engine::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.what);
        std::ifstream in(kSourceRoot / "content" / c.file);
        // Read as raw text and not parsed, because line breaks and indents decide the expected
        // position. The extra brackets around the first iterator keep the line from being read as
        // a function declaration.
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Must run before the text is written and before lineColumn is called, as both need the
        // spoilt text.
        const std::size_t at = c.spoil(text);
        const std::filesystem::path path = dir.path() / c.file;
        std::ofstream(path, std::ios::binary) << text;
        // words.json is loaded by LangMgr and has no branch in loadAs, so it is loaded here into
        // an error list of its own.
        const ContentErrors errors = c.file == std::string("words.json") ? [&] {
            ContentErrors words;
            LangMgr::Instance().load(path, words);
            return words;
        }()
                                                                        : loadAs(c.file, path);
        // Exactly one: after a syntax error there is no document to check, so no field faults may
        // follow. Fatal, as front() needs a message.
        ASSERT_EQ(errors.messages().size(), 1u);
        EXPECT_EQ(errors.messages().front(),
                  std::string(c.file) + ":" + lineColumn(text, at) + ": " + c.fault);
    }
}

// Field faults of each kind (a wrong type, a value out of range, a missing key) name the file as the
// content folder does, the entry and the field.
TEST(ContentFileInput, FieldFaultsNameFileEntryAndField) {
    using nlohmann::json;
    // Unlike the fragments in the nonsense cases, `message` is the whole text and has to match to
    // the letter.
    struct Case {
        const char* file;
        const char* pointer;
        std::optional<json> value; // none: the key is deleted
        std::string message;
    };
    // The path case uses 101, one above the limit, so a bound that is off by one shows up here.
    const Case cases[] = {
        {"roads.json", "/pieces/7/rotation", "90", "roads.json: piece 7: field \"rotation\" is not a number"},
        {"roads.json", "/pieces/7/placeGap", std::nullopt, "roads.json: piece 7: missing field \"placeGap\""},
        {"roads.json", "/pieces/7/path/segmentsForCurve", 101,
         "roads.json: piece 7 path: field \"segmentsForCurve\" is 101, must be 1 to 100"},
        {"points.json", "/StartLine/TimeToAnimate", std::nullopt,
         "points.json: StartLine: missing field \"TimeToAnimate\""},
        {"points.json", "/LocationPoint/textColour", 7,
         "points.json: LocationPoint: field \"textColour\" is not a string"},
        {"cities.json", "/cities/2/monument/monumentScale", 200,
         "cities.json: city 2 monument: field \"monumentScale\" is 200, must be 0.01 to 100"},
        {"cities.json", "/cities/2/locations", "Cairo",
         "cities.json: city 2: field \"locations\" is not a list"},
        {"destinations.json", "/destinations/3/NormalMonumentPosition", std::nullopt,
         "destinations.json: destination 3: missing field \"NormalMonumentPosition\""},
        {"traffic_cars.json", "/train/mass", "heavy",
         "traffic_cars.json: train: field \"mass\" is not a number"},
        {"traffic_cars.json", "/models/2/color", std::nullopt,
         "traffic_cars.json: model 2: missing field \"color\""},
        {"crossings.json", "/gapsAtShrinkTo", 1.5,
         "crossings.json: file: field \"gapsAtShrinkTo\" is 1.5, must be 0.1 to 1"},
        {"cars.json", "/vip/1/decorationPosition", true,
         "cars.json: vip 1: field \"decorationPosition\" is not a vector"},
    };
    engine::test::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.pointer);
        std::ifstream in(kSourceRoot / "content" / c.file);
        json data = json::parse(in);
        const json::json_pointer pointer(c.pointer);
        // Needed for both kinds of change: an assignment would create the field, and erasing a key
        // that isn't there does nothing, so the file would go to the loader unspoilt.
        ASSERT_TRUE(data.contains(pointer));
        if (c.value) {
            data[pointer] = *c.value;
        } else {
            // A key can only be erased from the object that holds it. "/pieces/7/placeGap" splits
            // into the parent "/pieces/7" and the key "placeGap". The last part must name a field,
            // since erasing by text key throws on a list.
            data[pointer.parent_pointer()].erase(pointer.back());
        }
        const std::filesystem::path path = dir.path() / c.file;
        std::ofstream(path) << data.dump(1);
        const ContentErrors errors = loadAs(c.file, path);
        // Other messages may stand beside the expected one; its place in the list doesn't matter.
        EXPECT_NE(std::find(errors.messages().begin(), errors.messages().end(), c.message),
                  errors.messages().end())
            << (errors.empty() ? std::string("no fault") : errors.messages().front());
    }
}

// A FIFO or a folder where a content file should be: refused at once, not waited on.
TEST(ContentFileInput, WhatIsNotARegularFileIsRefusedAtOnce) {
    engine::test::TempDir dir;
    for (const char* name : kFiles) {
        SCOPED_TRACE(name);
        const std::filesystem::path fifo = dir.path() / name;
        // Nothing ever opens this FIFO for writing, so a plain blocking open for reading would
        // wait for good. If a loader stops checking the file type first, this test hangs instead
        // of failing. mkfifo refuses an existing path, which is why each file gets its own name.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        const ContentErrors errors = loadAs(name, fifo);
        ASSERT_FALSE(errors.empty());
        EXPECT_EQ(errors.messages().front(), std::string(name) + ": file: is not a regular file");
    }
}

// Names the file system refuses (too long, a symlink loop): content faults naming file and sprite.
TEST(ContentFileInput, ArtNamesTheFileSystemRefusesAreFaultsNotExceptions) {
    engine::test::TempDir art;
    // The two links point at each other, so resolving either goes round until the system gives up.
    // A link may be made before its target exists.
    std::filesystem::create_symlink(art.path() / "b.svg", art.path() / "a.svg");
    std::filesystem::create_symlink(art.path() / "a.svg", art.path() / "b.svg");
    // A library of its own, so that check() below reports on the three names asked for here and on
    // no sprite of the game.
    SpriteLibrary sprites(art.path());
    // Common file systems allow 255 bytes for one name, so 300 is refused before it matters
    // whether the file exists.
    const std::string longName(300, 'n');
    EXPECT_FALSE(sprites.get(longName));
    EXPECT_FALSE(sprites.get("a"));
    // Here a folder part is far too long, and the path as a whole exceeds Linux's usual limit of
    // 4096 bytes.
    EXPECT_FALSE(sprites.get(std::string(5000, 'd') + "/x"));
    ContentErrors errors;
    // get() has no error list to write to: it just returns something false. The reasons come out
    // here, so check() has to follow the calls to get().
    sprites.check(errors);
    std::string all;
    for (const std::string& message : errors.messages()) {
        all += message + "\n";
    }
    EXPECT_NE(all.find("sprite \"" + longName + "\": cannot be opened: File name too long"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find((art.path() / "a.svg").string() +
                       ": sprite \"a\": cannot be opened: Too many levels of symbolic links"),
              std::string::npos)
        << all;
    // Three names were asked for, so three faults: none is lost and none is reported twice.
    EXPECT_EQ(errors.messages().size(), 3u) << all;
}

// A file every loader takes but whose road does not chain: the game stops at start-up naming it,
// instead of building a broken level later.
TEST(ContentFileInput, AFaultOnlyTheCrossChecksSeeStopsTheGameAtStartUp) {
    engine::test::TempDir root;
    // The assets are only read, so a link will do. Its target is made absolute because a relative
    // one would be resolved from the temporary folder.
    std::filesystem::create_directory_symlink(std::filesystem::absolute(kSourceRoot / "assets"),
                                              root.path() / "assets");
    // The content is copied because one file in it is changed below. Without the recursive option,
    // files directly in the folder are copied but subfolders are not.
    std::filesystem::copy(kSourceRoot / "content", root.path() / "content");
    std::ifstream in(kSourceRoot / "content" / "roads.json");
    nlohmann::json roads = nlohmann::json::parse(in);
    // The field keeps a form the road loader takes, so the fault shows only once the pieces are
    // put one after another.
    roads["pieces"][4]["exit"] = "L";
    std::ofstream(root.path() / "content" / "roads.json") << roads.dump();

    ContentErrors errors;
    // Goes through the game's own loading of all content instead of loadAs, since the checks
    // between files and levels are not part of a single loader.
    const GameData data = GameData::load(root.path(), errors);
    ASSERT_FALSE(errors.empty());
    // Every message must blame a level in roads.json; one changed exit must not bring up faults
    // against other files.
    for (const std::string& message : errors.messages()) {
        EXPECT_EQ(message.rfind("roads.json: level ", 0), 0u) << message;
    }
    // The first message has to name the heading L, the value put in above, so whoever reads it can
    // find the piece that broke the chain.
    EXPECT_NE(errors.messages().front().find("after heading L"), std::string::npos)
        << errors.messages().front();
}

} // namespace
