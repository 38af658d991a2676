// The term files of the content: each content folder (the app's, and each room's folder inside a
// folder of rooms) may hold "Localisation/<Language>.json", one file per language, named by the
// language's name ("English.json", "Japanese.json", ...), each a flat JSON object from term to
// text:  {"home/playable": "xxx is ready to play!", ...}
//
// One file per language, because that is the unit translators and reviewers work in: a Hindi
// translator edits and a Hindi reviewer reads one file in one script, several translators work at
// once without touching the same file, and a change shows up as a one-line diff in the language
// it belongs to. English is the source: every other language must have exactly its terms, with
// the same placeholders.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Quillon::Platform {

// An authoring fault in the term files, naming the term (if any), the language and the file.
struct TermProblem {
    std::string term;
    std::string language;
    std::filesystem::path file;
    std::string message;

    std::string ToString() const;  // "<file>: <message>"
};

// The texts of one term folder: language → term → text, and the file of each language.
struct TermFolder {
    std::filesystem::path folder;  // ".../Localisation"
    std::map<std::string, std::map<std::string, std::string>> texts;
    std::map<std::string, std::filesystem::path> files;
};

inline constexpr const char* kSourceLanguage = "English";

// Reads every "<Language>.json" in `folder`; files that cannot be read or parsed, or that hold
// anything but texts, are reported and skipped.
TermFolder ReadTermFolder(const std::filesystem::path& folder, std::vector<TermProblem>& problems);

// Checks one folder against the languages the content uses: a language without a file, a term
// that a language lacks or that English does not have, and a translation whose count of the
// placeholders "xxx" differs from the English text.
void CheckTermFolder(const TermFolder& folder, const std::vector<std::string>& languages, std::vector<TermProblem>& problems);

// The term folders of a content folder: its own "Localisation" and that of each folder in it.
std::vector<std::filesystem::path> FindTermFolders(const std::filesystem::path& contentFolder);

// Every term folder read and checked: the languages are those that have a file anywhere (English
// first), and a term that two folders define is a fault too (the first folder's is the one used).
struct TermSet {
    std::vector<TermFolder> folders;
    std::vector<std::string> languages;
    std::vector<TermProblem> problems;
};
TermSet ReadTermSet(const std::vector<std::filesystem::path>& termFolders);

// How often "xxx" occurs (a "xxx.xxx" size placeholder counts as two).
int CountPlaceholders(const std::string& text);

}  // namespace Quillon::Platform
