#include "game/progress/HSDB.h"

#include "framework/app/StringUtils.h"
#include "framework/app/commands/CommandArgs.h"
#include "framework/app/commands/CommandListener.h"
#include "game/progress/SaveDocument.h"
#include "libCore/Parsers/XmlReaders.h"
#include "libCore/Xml/XmlDocument.h"
#include "platform/system/Files.h"

namespace Brio {

namespace {

const ScoreTable kNoScores;

// Days since 1970-01-01 of a proleptic Gregorian date (valid input assumed).
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool IsRealDate(const LocalDay& date)
{
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (date.month < 1 || date.month > 12 || date.day < 1)
        return false;
    const bool leap = (date.year % 4 == 0 && date.year % 100 != 0) || date.year % 400 == 0;
    return date.day <= kDays[date.month - 1] + (date.month == 2 && leap ? 1 : 0);
}

int IntAttribute(const TiXmlElement& element, const char* name)
{
    int value = 0;
    if (!ReadXmlIntNarrow(&element, name, value))
        return 0;
    return value;
}

} // namespace

HSDB* GetHSDB() { return &HSDB::GetInstance(); }

HSDB::HSDB()
{
    RegisterCommands();
    LoadCertificates(StringToWString(kCertificatePath));
}

HSDB::~HSDB() = default;

void HSDB::RegisterCommands()
{
    CommandListener& commands = GetCommandListener();
    for (const wchar_t* name : {L"add_highscore", L"init_certificates", L"report_score", L"clear_highscores",
             L"load_highscores", L"set_high_scores_global", L"set_high_scores_local", L"set_high_scores_daily",
             L"set_high_scores_mountly", L"set_high_scores_all", L"show_next_hs_page", L"show_prev_hs_page",
             L"show_high_score_dialog"})
        commands.RegisterCommand(name, this, L"");
}

void HSDB::OnCommand(const std::wstring& name, const std::wstring& args)
{
    const CommandArgs call(name, args);
    if (name == L"add_highscore") {
        if (call.ArgCountLess(3))
            return;
        const std::wstring scope = WStringToLower(call.GetArg(2));
        if (scope == L"local") {
            AddScore(call.GetArg(0), call.GetArgInt(1), 0, 0);
            SortTable(tables[0]);
        } else if (scope == L"global") {
            AddScore(call.GetArg(0), call.GetArgInt(1), 0, 1);
        }
    } else if (name == L"init_certificates") {
        LoadCertificates(StringToWString(kCertificatePath));
    } else if (name == L"clear_highscores") {
        ClearLocalTables();
    } else if (name == L"report_score") {
        ReportScore(call.GetArg(0), call.GetArgInt(1), 0, 0);
    } else if (name == L"load_highscores") {
        LoadScores();
    } else {
        OnDialogCommand(call);
    }
}

bool HSDB::OnDialogCommand(const CommandArgs& call)
{
    const std::wstring& name = call.GetName();
    if (name == L"set_high_scores_global")
        SelectGlobal();
    else if (name == L"set_high_scores_local")
        SelectLocal();
    else if (name == L"set_high_scores_daily")
        SelectDay();
    else if (name == L"set_high_scores_mountly")
        SelectMonth();
    else if (name == L"set_high_scores_all")
        SelectAll();
    else if (name == L"show_next_hs_page")
        NextPage();
    else if (name == L"show_prev_hs_page")
        PrevPage();
    else if (name == L"show_high_score_dialog")
        ShowDialog();
    else
        return false;
    return true;
}

ScoreTable* HSDB::Table(int table, int scope)
{
    if (table < 0 || table > 3 || (scope != 0 && scope != 1))
        return nullptr;
    return &tables[static_cast<size_t>(scope * 4 + table)];
}

const ScoreTable* HSDB::Table(int table, int scope) const { return const_cast<HSDB*>(this)->Table(table, scope); }

void HSDB::AddScore(const std::wstring& name, int32_t score, int table, int scope)
{
    ScoreTable* entries = Table(table, scope);
    if (!entries)
        return;
    auto entry = std::make_shared<HighScoreData>();
    entry->playerName = name;
    entry->scores = score;
    const LocalDay today = Today();
    entry->day = today.day;
    entry->month = today.month;
    entry->year = today.year;
    // Above every entry it ties with: the newest of equal scores shows first.
    auto at = entries->begin();
    while (at != entries->end() && (*at)->scores > score)
        ++at;
    entries->insert(at, entry);
    if (entries->size() > kMaxEntries)
        entries->resize(kMaxEntries);
}

const ScoreTable& HSDB::GetLocalTable(int table) const
{
    const ScoreTable* entries = Table(table, 0);
    return entries ? *entries : kNoScores;
}

void HSDB::ClearLocalTables()
{
    for (int i = 0; i < 4; ++i)
        tables[static_cast<size_t>(i)].clear();
}

void HSDB::ClearGlobalTables()
{
    for (int i = 4; i < 8; ++i)
        tables[static_cast<size_t>(i)].clear();
}

void HSDB::ClearGlobalTable(int table, int flag)
{
    if (ScoreTable* entries = Table(table, 1))
        if (flag >= 0)
            entries->clear();
}

void HSDB::SortTable(ScoreTable& table)
{
    for (size_t i = 1; i < table.size(); ++i)
        for (size_t j = i; j > 0 && table[j - 1]->scores < table[j]->scores; --j)
            std::swap(table[j - 1], table[j]);
    for (size_t i = 0; i < table.size(); ++i)
        table[i]->pos = static_cast<int32_t>(i);
}

void HSDB::SortTableInPlace(ScoreTable& table)
{
    // Insertion sort: after each pass the prefix is in its final relative order, so the
    // entries from where the new one landed up to the end of the prefix take their index.
    for (size_t i = 0; i < table.size(); ++i) {
        size_t j = i;
        for (; j > 0 && table[j - 1]->scores < table[j]->scores; --j)
            std::swap(table[j - 1], table[j]);
        for (size_t k = j; k <= i; ++k)
            table[k]->pos = static_cast<int32_t>(k);
    }
}

ScoreTable HSDB::GetRange(const ScoreTable& table, int a, int b)
{
    const int low = std::max(0, std::min(a, b));
    const int high = std::min(static_cast<int>(table.size()), std::max(a, b));
    if (high <= low)
        return ScoreTable();
    return ScoreTable(table.begin() + low, table.begin() + high);
}

LocalDay HSDB::Today() const
{
    if (mClock)
        return mClock();
    LocalDay today;
    platform::LocalDate(&today.year, &today.month, &today.day);
    return today;
}

bool HSDB::DaysBetween(const LocalDay& from, const LocalDay& to, int64_t& days)
{
    if (!IsRealDate(from) || !IsRealDate(to))
        return false;
    days = DaysFromCivil(to.year, to.month, to.day) - DaysFromCivil(from.year, from.month, from.day);
    return true;
}

ScoreTable HSDB::FilterByPeriod(const ScoreTable& table, int period) const
{
    if (period != kDay && period != kTwoWeeks && period != kMonth)
        return table;
    // Today and yesterday; fewer than 14 days; fewer than 62 days.
    const int64_t limit = period == kDay ? 1 : period == kTwoWeeks ? 13 : 61;
    const LocalDay today = Today();
    ScoreTable kept;
    for (const auto& entry : table) {
        int64_t age = 0;
        // A date that is no date, or one after today, belongs to no period but "all".
        if (DaysBetween(LocalDay{entry->year, entry->month, entry->day}, today, age) && age >= 0 && age <= limit)
            kept.push_back(entry);
    }
    return kept;
}

ScoreTable HSDB::GetScores(int scope, int table, int period) const
{
    if (scope != 0)
        return ScoreTable();
    const ScoreTable* entries = Table(table, 0);
    return entries ? FilterByPeriod(*entries, period) : ScoreTable();
}

int HSDB::FindEntry(const ScoreTable& table, const std::wstring& name, int32_t score)
{
    for (size_t i = 0; i < table.size(); ++i)
        if (table[i]->playerName == name && table[i]->scores == score)
            return static_cast<int>(i);
    return -1;
}

int HSDB::FindEntryIn(const std::wstring& name, int32_t score, int table, int scope) const
{
    const ScoreTable* entries = Table(table, scope);
    return entries ? FindEntry(*entries, name, score) : -1;
}

void HSDB::WriteScores(TiXmlElement& parent, const ScoreTable& table)
{
    for (const auto& entry : table) {
        TiXmlElement* score = parent.InsertEndChild(TiXmlElement("Score"))->ToElement();
        score->SetAttribute("playerName", SaveTextOut(entry->playerName));
        score->SetAttribute("scores", entry->scores);
        score->SetAttribute("day", entry->day);
        score->SetAttribute("month", entry->month);
        score->SetAttribute("year", entry->year);
        score->SetAttribute("pos", entry->pos);
    }
}

ScoreTable HSDB::ReadScores(const TiXmlElement& element)
{
    ScoreTable table;
    for (const TiXmlElement* e = element.FirstChildElement("Score"); e; e = e->NextSiblingElement("Score")) {
        auto entry = std::make_shared<HighScoreData>();
        entry->playerName = SaveTextIn(e->Attribute("playerName"));
        entry->scores = IntAttribute(*e, "scores");
        entry->day = IntAttribute(*e, "day");
        entry->month = IntAttribute(*e, "month");
        entry->year = IntAttribute(*e, "year");
        entry->pos = IntAttribute(*e, "pos");
        table.push_back(entry);
    }
    return table;
}

bool HSDB::ReadCareerMode(const TiXmlElement& highScores)
{
    if (const TiXmlElement* career = highScores.FirstChildElement("CareerMode")) {
        tables[0] = ReadScores(*career);
        SortTable(tables[0]);
    }
    return true;
}

bool HSDB::WriteCareerMode(TiXmlElement& highScores)
{
    TiXmlElement* career = highScores.InsertEndChild(TiXmlElement("CareerMode"))->ToElement();
    WriteScores(*career, tables[0]);
    return true;
}

bool HSDB::LoadCertificates(const std::wstring& path)
{
    TiXmlDocument document;
    if (!LoadXmlDocument(path, document) || !document.RootElement())
        return false; // the game ships without one
    const TiXmlElement* root = document.RootElement();
    for (const TiXmlElement* e = root->FirstChildElement("ScoreData"); e; e = e->NextSiblingElement("ScoreData")) {
        auto record = std::make_shared<CertificateData>();
        record->id = IntAttribute(*e, "id");
        record->gameID = IntAttribute(*e, "gameID");
        record->count = IntAttribute(*e, "count");
        ReadXmlWStringNarrow(e, "gameFolder", record->gameFolder);
        ReadXmlWStringNarrow(e, "companyName", record->companyName);
        ReadXmlWStringNarrow(e, "certificate", record->certificate);
        ReadXmlWStringNarrow(e, "login", record->login);
        ReadXmlWStringNarrow(e, "password", record->password);
        AddCertificate(record);
    }
    return true;
}

std::shared_ptr<CertificateData> HSDB::GetCertificate(int32_t id) const
{
    static const std::shared_ptr<CertificateData> kDefault = [] {
        auto record = std::make_shared<CertificateData>();
        record->gameID = 2055;
        record->count = 100;
        return record;
    }();
    auto found = certificates.find(id);
    return found == certificates.end() ? kDefault : found->second;
}

void HSDB::AddCertificate(const std::shared_ptr<CertificateData>& record)
{
    if (record)
        certificates[record->id] = record;
}

} // namespace Brio
