#pragma once
// The high-score database: tables of (player, score, date) entries kept best first, the
// local career table that the save document stores as "CareerMode", the period filter
// of the high-score dialog, and the records of the certificate file. Also fills the
// high-score dialog and answers its buttons (HighScoreDialog.cpp).
//
// Scopes: 0 local, 1 global. Tables 0 to 3 of each scope; only table 0 receives scores.
// Periods: 0 today and yesterday, 1 two weeks, 2 two months, 3 (or anything else) all.

#include "framework/app/commands/CommandHandler.h"
#include "framework/app/commands/Singleton.h"

#include <tinyxml.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Brio {

class CommandArgs;
class ControlContainer;

struct HighScoreData
{
    std::wstring playerName;
    int32_t scores = 0;
    int32_t day = 1;
    int32_t month = 1;
    int32_t year = 2008;
    int32_t pos = 0; // place in its table after the last sort, 0 for the best
};

// One "ScoreData" record of the certificate file. Its login and password are data of
// that file: they are kept here for the code that uses them and never written to a log.
struct CertificateData
{
    int32_t id = 0;
    std::wstring gameFolder;
    std::wstring companyName;
    std::wstring certificate;
    int32_t gameID = 0;
    int32_t count = 0;
    std::wstring login;
    std::wstring password;
};

using ScoreTable = std::vector<std::shared_ptr<HighScoreData>>;

struct LocalDay
{
    int year = 2008;
    int month = 1;
    int day = 1;
};

class HSDB : public singleton<HSDB>, public CommandHandler
{
public:
    static constexpr const char* kCertificatePath = "Data/HSC/HSCertificate.xml";
    static constexpr size_t kMaxEntries = 99;
    enum Period { kDay = 0, kTwoWeeks = 1, kMonth = 2, kAll = 3 };

    // Registers the commands and reads the certificate file.
    HSDB();
    ~HSDB() override;

    // Replaces the local career table with the "CareerMode" child of "HighScores";
    // without one the table stays as it is.
    virtual bool ReadCareerMode(const TiXmlElement& highScores);
    virtual bool WriteCareerMode(TiXmlElement& highScores);
    // Adds the file's records to the certificates. False when the file is missing or
    // holds no root element (reported without any of the records' values).
    virtual bool LoadCertificates(const std::wstring& path);
    virtual void AddScore(const std::wstring& name, int32_t score, int table, int scope);

    const ScoreTable& GetLocalTable(int table) const;
    void ClearLocalTables();
    void ClearGlobalTables();
    void ClearGlobalTable(int table, int flag);
    // Stable, best first; every entry's pos becomes its index.
    static void SortTable(ScoreTable& table);
    // The same order as SortTable; each entry's pos is set as the sort places it.
    static void SortTableInPlace(ScoreTable& table);
    static ScoreTable GetRange(const ScoreTable& table, int a, int b);
    ScoreTable FilterByPeriod(const ScoreTable& table, int period) const;
    ScoreTable GetScores(int scope, int table, int period) const;
    static int FindEntry(const ScoreTable& table, const std::wstring& name, int32_t score);
    int FindEntryIn(const std::wstring& name, int32_t score, int table, int scope) const;
    static void WriteScores(TiXmlElement& parent, const ScoreTable& table);
    static ScoreTable ReadScores(const TiXmlElement& element);

    // The record of that id, or one shared default record (gameID 2055, count 100).
    std::shared_ptr<CertificateData> GetCertificate(int32_t id) const;
    void AddCertificate(const std::shared_ptr<CertificateData>& record);

    // No score server exists to report to or load from: both do nothing.
    virtual void ReportScore(const std::wstring& /*name*/, int32_t /*score*/, int /*table*/, int /*scope*/) {}
    virtual void LoadScores() {}

    void OnCommand(const std::wstring& name, const std::wstring& args) override;
    // The high-score dialog's commands (scope, period, paging, showing it). False for any
    // other command.
    virtual bool OnDialogCommand(const CommandArgs& call);
    void RegisterCommands();

    // Today's local date; tests put a fixed clock in its place (null: the real one).
    void SetClock(std::function<LocalDay()> clock) { mClock = std::move(clock); }
    LocalDay Today() const;
    // Whole days from `from` to `to` by the calendar; false when either is no real date.
    static bool DaysBetween(const LocalDay& from, const LocalDay& to, int64_t& days);

    // The high-score dialog "HighScoreDialog".
    void ShowDialog();
    void SelectGlobal() { SelectLocal(); }
    void SelectLocal();
    void SelectDay() { SelectPeriod(kDay); }
    void SelectMonth() { SelectPeriod(kMonth); }
    void SelectAll() { SelectPeriod(kAll); }
    void ResetDialog();
    void NextPage();
    void PrevPage();
    void RefreshDialog();
    // "1. Name", dots to fill the label's width in its font, then the score.
    static std::wstring RowText(const HighScoreData& entry, ControlContainer* dialog, const std::wstring& label);

    int currentPage = 0;
    int selectedPeriod = 4;
    int selectedScope = 2;

private:
    ScoreTable* Table(int table, int scope);
    const ScoreTable* Table(int table, int scope) const;
    void SelectPeriod(int period);
    void SelectScopeButtons();

    std::array<ScoreTable, 8> tables; // local 0-3, then global 0-3
    std::map<int32_t, std::shared_ptr<CertificateData>> certificates;
    std::function<LocalDay()> mClock;
};

HSDB* GetHSDB();

} // namespace Brio
