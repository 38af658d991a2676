// The localisation package: the texts of every term in each language, read from the term files
// of the content folders (see term_files.h), and the current language, held by name. The run
// makes one current (Localisation::Current()); it reads the term files again whenever the
// content store's folders change, so a room's terms are there as soon as its folder is.
//
// Texts come back exactly as authored: the package substitutes no parameters (the game replaces
// its own placeholders). A term that the current language lacks falls back to English, and a
// term that no file has shows as its own key; both are logged once per term and language, and
// every fault of the files is logged as an error when they are read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/run_service.h"
#include "platform/core/stream.h"
#include "platform/localisation/term_files.h"

namespace Quillon::Platform {

class ContentStore;

class Localisation : public RunService<Localisation> {
public:
    static constexpr const char* kNoCurrent = "no localisation is set up";

    explicit Localisation(const ContentStore& content);

    // The current language, by name ("Japanese"). Any name is held as given; a language without
    // texts shows English (with a warning). Every call publishes on LanguageChanged.
    void SetCurrentLanguage(std::string name);
    const std::string& CurrentLanguage() const { return current_; }
    // Published after every SetCurrentLanguage, with the new name: labels showing terms follow it.
    Subject<std::string>& LanguageChanged() { return changed_; }

    // The text of `term` in the current language, falling back as described above. `where` (an
    // object path) is added to the log line of a missing term.
    std::string Translate(const std::string& term, std::string_view where = {});
    // The text as authored in one language, without fallback.
    std::optional<std::string> Find(const std::string& term, const std::string& language);
    bool HasTerm(const std::string& term);

    // The languages that have term files (English first), every term, and the faults found.
    std::vector<std::string> Languages();
    std::vector<std::string> Terms();
    const std::vector<TermProblem>& Problems();
    // The term file a term comes from in a language (for messages).
    std::filesystem::path FileOf(const std::string& term, const std::string& language);

    // Starts reading the term files of the content folders as they are now on another thread,
    // for the first use to take while the folders are still the same (a host starting a game
    // goes on to its first scene meanwhile). The faults found are logged at that use, as always.
    void ReadAhead();

private:
    void Refresh();

    const ContentStore& content_;
    uint64_t readRevision_ = UINT64_MAX;
    std::future<TermSet> ahead_;
    uint64_t aheadRevision_ = UINT64_MAX;
    std::string current_ = kSourceLanguage;
    // term → (the term folder that defines it, language → text)
    struct Term {
        std::filesystem::path folder;
        std::unordered_map<std::string, std::string> texts;
    };
    std::unordered_map<std::string, Term> terms_;
    std::vector<std::string> languages_;
    std::vector<TermProblem> problems_;
    std::set<std::pair<std::string, std::string>> reported_;  // (term, language) already logged
    Subject<std::string> changed_;
};

}  // namespace Quillon::Platform
