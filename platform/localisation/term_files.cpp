/*
 * Finds term folders, reads their JSON files into maps from language to term to text, and checks
 * the languages against English. ReadTermSet drives the work in two passes: it first reads each
 * folder and gathers the languages, then checks each folder against that full list. Faults are
 * appended to one shared problem list instead of being thrown, so a bad file costs only its own
 * texts. Folder order matters throughout, because the first folder to define a term is the one
 * that counts.
 */
#include "platform/localisation/term_files.h"

#include "platform/content/content_error.h"
#include "platform/content/json_document.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

namespace Quillon::Platform {

std::string TermProblem::ToString() const { return file.string() + ": " + message; }

// Counts without overlap, since each search resumes three characters after the last hit: "xxxx"
// gives 1 and "xxxxxx" gives 2.
int CountPlaceholders(const std::string& text) {
    int count = 0;
    for (size_t at = text.find("xxx"); at != std::string::npos; at = text.find("xxx", at + 3)) ++count;
    return count;
}

// The error code overload makes a folder that cannot be opened yield no entries, so the result is
// then empty and no problem is added.
TermFolder ReadTermFolder(const std::filesystem::path& folder, std::vector<TermProblem>& problems) {
    TermFolder result;
    result.folder = folder;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        // A link could lead out of the content folder, so term files are read only as plain files.
        if (entry.path().extension() == ".json" && !entry.is_symlink(ec) && entry.is_regular_file(ec)) files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the problem list in the same order on each
    // run.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
        // The file name alone decides the language: Japanese.json holds the texts of "Japanese".
        const std::string language = file.stem().string();
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // A file that cannot be opened leaves the stream failed without reaching its end; it is
        // reported and the remaining files are still read.
        if (!in.good() && !in.eof()) {
            problems.push_back({"", language, file, "could not be read"});
            continue;
        }
        // The term files of every language are read when the first label is made, on the way
        // to the first frame: through the content's compact JSON document, not a general tree.
        std::optional<JsonDocument> json;
        try {
            json = JsonDocument::Parse(text.str(), file.string());
        } catch (const ContentError& e) {
            // The problem names its file itself.
            const std::string prefix = file.string() + ": ";
            std::string message = e.what();
            // ToString puts the file in front again, so the parser's own prefix is cut off to
            // avoid naming it twice.
            if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
            problems.push_back({"", language, file, message});
            continue;
        }
        const JsonView object = json->View();
        if (!object.IsObject()) {
            problems.push_back({"", language, file, "must be one object from term to text"});
            continue;
        }
        // The entry is made even for an empty object, so the language counts as present here. A
        // file rejected above gets no entry and is treated as missing by CheckTermFolder. Both
        // maps are filled together, which lets ReadTermSet look up the English file with at().
        auto& texts = result.texts[language];
        result.files[language] = file;
        // Of a term given twice the document keeps the last value; faults are listed in the order
        // of the terms.
        std::set<std::string> notTexts;
        for (const JsonMember& member : object.Members()) {
            if (member.value.IsString())
                texts[std::string(member.key)] = std::string(member.value.String());
            else
                notTexts.emplace(member.key);
        }
        for (const std::string& term : notTexts)
            problems.push_back({term, language, file, "the " + language + " text of the term '" + term + "' is not a text"});
    }
    return result;
}

// Takes the languages of the whole set, not just this folder's, so a language found in one folder
// is expected in the others that have English terms. It only reports; the texts stay as they were
// read.
void CheckTermFolder(const TermFolder& folder, const std::vector<std::string>& languages, std::vector<TermProblem>& problems) {
    // Static, so that the english reference below stays valid when the folder has no English file.
    static const std::map<std::string, std::string> kNone;
    const auto source = folder.texts.find(kSourceLanguage);
    const auto& english = source != folder.texts.end() ? source->second : kNone;
    const std::filesystem::path englishFile = folder.folder / (std::string(kSourceLanguage) + ".json");
    if (source == folder.texts.end() && !folder.texts.empty())
        problems.push_back({"", kSourceLanguage, englishFile, "missing: English is the source language every term needs"});
    for (const std::string& language : languages) {
        if (language == kSourceLanguage) continue;
        const auto texts = folder.texts.find(language);
        const std::filesystem::path file = folder.folder / (language + ".json");
        if (texts == folder.texts.end()) {
            // Without English terms there is nothing to translate, so an absent language file is
            // no fault.
            if (!english.empty())
                problems.push_back({"", language, file,
                                    "missing: the " + std::to_string(english.size()) + " terms of this folder have no " + language + " text"});
            continue;
        }
        for (const auto& [term, text] : english) {
            const auto translated = texts->second.find(term);
            if (translated == texts->second.end()) {
                problems.push_back({term, language, file, "the term '" + term + "' has no " + language + " text"});
            } else if (CountPlaceholders(translated->second) != CountPlaceholders(text)) {
                // With "xxx of xxx" in English and a single xxx in the translation, the counts are
                // 1 and 2 and the term is reported.
                problems.push_back({term, language, file,
                                    "the " + language + " text of the term '" + term + "' has " +
                                        std::to_string(CountPlaceholders(translated->second)) + " placeholders xxx, English has " +
                                        std::to_string(CountPlaceholders(text))});
            }
        }
        // The opposite direction: terms that only the translation has. When English is missing,
        // this reports each term of the file.
        for (const auto& [term, text] : texts->second)
            if (!english.contains(term))
                problems.push_back({term, language, file, "the term '" + term + "' is not in " + englishFile.filename().string()});
    }
}

// Looks in the content folder itself and one level below, no deeper. The folder's own terms come
// first and therefore win over those of its subfolders.
std::vector<std::filesystem::path> FindTermFolders(const std::filesystem::path& contentFolder) {
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    if (std::filesystem::is_directory(contentFolder / "Localisation", ec)) found.push_back(contentFolder / "Localisation");
    std::vector<std::filesystem::path> inner;
    for (const auto& entry : std::filesystem::directory_iterator(contentFolder, ec))
        if (entry.is_directory(ec) && std::filesystem::is_directory(entry.path() / "Localisation", ec))
            inner.push_back(entry.path() / "Localisation");
    // Sorted because the order decides which folder wins a duplicate term, and directory order is
    // unspecified.
    std::sort(inner.begin(), inner.end());
    found.insert(found.end(), inner.begin(), inner.end());
    return found;
}

TermSet ReadTermSet(const std::vector<std::filesystem::path>& termFolders) {
    TermSet set;
    std::set<std::string> languages;
    for (const auto& folder : termFolders) {
        // Reading must finish for all folders before any check. If A has only English and B also
        // has Japanese, A's missing Japanese file is known only once B has been read.
        set.folders.push_back(ReadTermFolder(folder, set.problems));
        for (const auto& [language, texts] : set.folders.back().texts) languages.insert(language);
    }
    // English is listed even when no folder has it, so the list is never empty; the others follow
    // in sorted order.
    set.languages.assign(1, kSourceLanguage);
    for (const std::string& language : languages)
        if (language != kSourceLanguage) set.languages.push_back(language);
    std::map<std::string, std::filesystem::path> definedIn;
    for (const TermFolder& folder : set.folders) {
        CheckTermFolder(folder, set.languages, set.problems);
        const auto english = folder.texts.find(kSourceLanguage);
        if (english == folder.texts.end()) continue;
        for (const auto& [term, text] : english->second) {
            // try_emplace keeps the first folder, so a third definition is also reported against
            // the first one, matching the folder whose texts Localisation uses.
            const auto [it, added] = definedIn.try_emplace(term, folder.folder);
            if (!added)
                set.problems.push_back({term, kSourceLanguage, folder.files.at(kSourceLanguage),
                                        "the term '" + term + "' is already defined in " + it->second.string() + "; that one is used"});
        }
    }
    return set;
}

}  // namespace Quillon::Platform
