#pragma once

#include <cstdint>
#include <string>

#include "lib/settings/CIndexedFile.h"
#include "lib/settings/IndexedFileStrings.h"
#include "platform/core/Text.h"

// A settings file of up to ten named records of one type, one of them the
// current record, the whole file loaded and saved through CIndexedFile.
// Derived (CRTP) gives its version, what its file asks of the header
// (kCheckPlatform), the caption of its messages, its record's index, id,
// name and description fields, the string of a default name, the message shown when
// defaults replace a file that would not load, whether a load starts from
// index and id 0 (kLoadClearsSelection), and SetDefaultRecord.
template <class Derived, class Record>
class CRecordSetFile {
public:
    static int IsValidIndex(int32_t index) { return CIndexedFile::IsValidIndex(index) ? 1 : 0; }

    void ClearIndexTable() { CIndexedFile::ClearTable(indexTable); }

    int Load(int32_t index, int32_t id, int useStoredIndex) {
        status = CFileHelper(host_).CheckLoadable(path);
        if (status != kStatusOk) {
            return 0;
        }
        if (!CIndexedFile::FileExists(path)) {
            status = kStatusFileMissing;
            return 0;
        }
        if constexpr (Derived::kLoadClearsSelection) {
            currentIndex = 0;
            currentId = 0;
        }
        platform::File file;
        try {
            int32_t storedIndex = 0;
            int32_t storedId = 0;
            status = CIndexedFile::OpenForLoad(
                host_, path, Derived::kMajor, Derived::kMinor, Derived::kCheckPlatform,
                Record::kSize, Derived::kMessageCaption, file, storedIndex, storedId, &lastHeader);
            if (status != kStatusOk) {
                return 0;
            }
            const int32_t wanted = useStoredIndex ? storedIndex : index;
            std::string copy;
            if (!CIndexedFile::ReadAndClose(file, copy)) {
                status = kStatusReadError;
                return 0;
            }
            ClearIndexTable();
            // Negative indices are refused as well as those of 10 or more.
            const auto scan = CIndexedFile::ScanRecords(copy, wanted, indexTable,
                                                        Derived::kIndexField, Derived::kNameField);
            count = scan.count;
            if (scan.found) {
                current = scan.wanted;
                currentIndex = current.*Derived::kIndexField;
                currentId = current.*Derived::kIdField;
            }
            status = scan.Status(kStatusUndefined,
                                 CIndexedFile::IdMatches(id, current.*Derived::kIdField));
            if (status == kStatusReadError) {
                // A piece of a record: the file is not trusted.
                CreateDefaults(0);
            }
            return status == kStatusOk ? 1 : 0;
        } catch (const platform::FileException& e) {
            CFileHelper(host_).ShowExceptionReport(e);
            status = kStatusUndefined;
            return 0;
        }
    }

    int LoadOrDefault(int32_t index, int32_t id, int useStoredIndex, int quiet) {
        if (Load(index, id, useStoredIndex)) {
            return 1;
        }
        if (!quiet) {
            CreateDefaults(0);
        }
        return 0;
    }

    // One default record at index 0; the path is dropped so that the defaults
    // never overwrite the file that failed.
    void CreateDefaults(int quiet) {
        currentIndex = 0;
        ClearIndexTable();
        self().SetDefaultRecord();
        CIndexedFile::SetEntry(indexTable, 0, (current.*Derived::kNameField).Get());
        count = 1;
        if (!quiet && !path.empty()) {
            host_.MessageBox(platform::Format(Derived::kDefaultsCreatedFormat, path.c_str()),
                             Derived::kMessageCaption, platform::MB_OK);
        }
        path.clear();
    }

    int DoSave() {
        status = kStatusOk;
        if (!CIndexedFile::PrepareSave(host_, path, Derived::kMajor, Derived::kMinor,
                                       Derived::kCheckPlatform, Record::kSize, currentIndex,
                                       currentId, status, &lastHeader)) {
            return 0;
        }
        return DoInsertNewRecord();
    }

    int DoInsertNewRecord() {
        platform::FileException error(platform::FileException::none, path);
        status = CIndexedFile::MergeIntoFile(path, Record::kSize, current.ToBytes(), currentIndex,
                                             current.*Derived::kIndexField,
                                             current.*Derived::kIdField, error);
        if (status == kStatusUndefined) {
            CFileHelper(host_).ReportFileException(error, path);
        }
        return status == kStatusOk ? 1 : 0;
    }

    // The new file holds exactly the current record; it replaces the old one
    // only once it is complete.
    int RecreateFile() {
        platform::FileException error(platform::FileException::none, path);
        if (!CIndexedFile::WriteSingleRecordFile(
                path, Derived::kMajor, Derived::kMinor, current.*Derived::kIndexField,
                current.*Derived::kIdField, current.ToBytes(), error)) {
            CFileHelper(host_).ReportFileException(error, path);
            status = kStatusCannotCreate;
            return 0;
        }
        status = kStatusOk;
        return 1;
    }

    int FindFreeIndex() {
        return CIndexedFile::TakeSlot(CIndexedFile::FirstFree(indexTable), newIndex);
    }

    void SetDefaultName(int32_t index) {
        CIndexedFile::SetEntry(
            indexTable, index,
            platform::Format(res::IndexedFileString(Derived::kNameString).c_str(), index + 1));
    }

    int SelectNearestUsedIndex() {
        return CIndexedFile::TakeSlot(CIndexedFile::NearestUsedUpThenDown(indexTable, currentIndex),
                                      currentIndex);
    }

    int WriteCurrentIndex() {
        return CIndexedFile::WriteIndexBlockInPlace(path, currentIndex, currentId);
    }

    int DeleteCurrentRecord() {
        if (!CIndexedFile::RemoveFromFile(path, Record::kSize, currentIndex)) {
            return 0;
        }
        CIndexedFile::FreeEntry(indexTable, currentIndex);
        return 1;
    }

    int FillNameCombo(INameList& combo, int32_t selectIndex) const {
        return CIndexedFile::FillNameList(indexTable, combo, selectIndex);
    }

    std::string path;
    CIndexedFile::IndexTable indexTable;
    Record current;
    int32_t currentIndex = 0;
    int32_t newIndex = 0;
    int32_t currentId = 0;
    int status = 1;
    int count = 0;
    // The header of the file as last loaded or saved.
    FileHead lastHeader;

protected:
    CRecordSetFile(platform::Host& host, const platform::Clock& clock)
        : host_(host), clock_(clock) {}
    ~CRecordSetFile() = default;

    // Fills 'current' with the defaults of a new record at currentIndex.
    void NewDefaultRecord(int nameString, int descriptionString) {
        current = Record{};
        (current.*Derived::kNameField)
            .Set(platform::Format(res::IndexedFileString(nameString).c_str(), currentIndex + 1));
        (current.*Derived::kDescriptionField)
            .Set(platform::Format(res::IndexedFileString(descriptionString).c_str(),
                                  currentIndex + 1));
        current.*Derived::kIdField = CIndexedFile::NewRecordId(clock_);
        currentId = current.*Derived::kIdField;
        current.*Derived::kIndexField = currentIndex;
    }

    platform::Host& host_;
    const platform::Clock& clock_;

private:
    Derived& self() { return static_cast<Derived&>(*this); }
};
