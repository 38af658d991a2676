/*
 * Merges the term folders of the content folders into one table and answers lookups from it.
 * Lookups and language changes first run Refresh, which compares the content store's revision with
 * the one last read and rebuilds the table only when they differ. ReadAhead moves the file reading
 * to another thread, but Refresh still installs the result and logs its faults on the thread that
 * calls it.
 */
#include "platform/localisation/localisation.h"

#include <algorithm>
#include <optional>

#include "platform/content/content_store.h"
#include "platform/core/log.h"

namespace Quillon::Platform {

Localisation::Localisation(const ContentStore& content) : content_(content) {}

namespace {

TermSet ReadContentTerms(const std::vector<std::filesystem::path>& contentFolders) {
    std::vector<std::filesystem::path> termFolders;
    for (const auto& contentFolder : contentFolders)
        for (auto& folder : FindTermFolders(contentFolder)) termFolders.push_back(std::move(folder));
    return ReadTermSet(termFolders);
}

}  // namespace

void Localisation::ReadAhead() {
    aheadRevision_ = content_.Revision();
    // The folder list is captured by value here, so the worker reads files without touching the
    // content store, whose folders may change meanwhile.
    ahead_ = std::async(std::launch::async, [folders = content_.Folders()] { return ReadContentTerms(folders); });
}

void Localisation::Refresh() {
    if (readRevision_ == content_.Revision()) return;
    readRevision_ = content_.Revision();
    std::optional<TermSet> read;
    {
        // Read ahead for other folders than these: waited for, and read again.
        auto ahead = std::move(ahead_);
        // The future was moved out, so a result is used at most once. On a revision mismatch, the
        // destructor of the local future does the waiting, as it does for futures from std::async.
        if (ahead.valid() && aheadRevision_ == readRevision_) read = ahead.get();
    }
    TermSet set = read ? std::move(*read) : ReadContentTerms(content_.Folders());
    terms_.clear();
    // Misses are forgotten along with the old table, so a term still missing after a reread is
    // logged again.
    reported_.clear();
    languages_ = std::move(set.languages);
    problems_ = std::move(set.problems);
    for (const TermFolder& folder : set.folders)
        for (const auto& [language, texts] : folder.texts)
            for (const auto& [term, text] : texts) {
                // If folders A and B both hold a term, A creates the entry and B's texts fail the
                // folder test below. B's Japanese text is then unused even where A has none, so
                // one term never mixes folders.
                auto [it, added] = terms_.try_emplace(term, Term{folder.folder, {}});
                if (it->second.folder == folder.folder) it->second.texts[language] = text;  // the first folder wins
            }
    for (const TermProblem& p : problems_) Log::Error("localisation: " + p.ToString());
}

void Localisation::SetCurrentLanguage(std::string name) {
    Refresh();
    current_ = std::move(name);
    if (std::find(languages_.begin(), languages_.end(), current_) == languages_.end())
        Log::Warning("localisation: there are no texts in '" + current_ + "'; English is shown");
    // Sent after current_ is set, because subscribers such as LocalisedText call Translate from
    // their handler.
    changed_.OnNext(current_);
}

std::string Localisation::Translate(const std::string& term, std::string_view where) {
    Refresh();
    const std::string at = where.empty() ? std::string() : " (" + std::string(where) + ")";
    const auto it = terms_.find(term);
    if (it == terms_.end()) {
        // The empty language marks a term unknown altogether, apart from the per-language misses
        // recorded below.
        if (reported_.insert({term, ""}).second) Log::Error("localisation: no term file has the term '" + term + "'" + at);
        return term;
    }
    if (auto text = it->second.texts.find(current_); text != it->second.texts.end()) return text->second;
    if (reported_.insert({term, current_}).second)
        Log::Warning("localisation: the term '" + term + "' has no " + current_ + " text in " +
                     (it->second.folder / (current_ + ".json")).string() + "; English is shown" + at);
    if (auto english = it->second.texts.find(kSourceLanguage); english != it->second.texts.end()) return english->second;
    return term;
}

std::optional<std::string> Localisation::Find(const std::string& term, const std::string& language) {
    Refresh();
    const auto it = terms_.find(term);
    if (it == terms_.end()) return std::nullopt;
    const auto text = it->second.texts.find(language);
    if (text == it->second.texts.end()) return std::nullopt;
    return text->second;
}

bool Localisation::HasTerm(const std::string& term) {
    Refresh();
    return terms_.contains(term);
}

std::vector<std::string> Localisation::Languages() {
    Refresh();
    return languages_;
}

std::vector<std::string> Localisation::Terms() {
    Refresh();
    std::vector<std::string> terms;
    for (const auto& [term, entry] : terms_) terms.push_back(term);
    std::sort(terms.begin(), terms.end());
    return terms;
}

const std::vector<TermProblem>& Localisation::Problems() {
    Refresh();
    return problems_;
}

// The path is only composed, so the file need not exist; an unknown term gives an empty path.
std::filesystem::path Localisation::FileOf(const std::string& term, const std::string& language) {
    Refresh();
    const auto it = terms_.find(term);
    return it == terms_.end() ? std::filesystem::path() : it->second.folder / (language + ".json");
}

}  // namespace Quillon::Platform
