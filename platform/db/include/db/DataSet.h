// TDataSet: the one dataset engine every dataset class shares. It holds the records in memory, the
// state (inactive, browse, edit, insert), the edit buffer, the cache of updates and the filter, and
// fires the dataset events in the BDE order, each from one place. A before-event that throws leaves
// the state as it was. Subclasses supply only the columns and rows (InternalOpen) and, for cached
// updates, the way an update statement reaches their database.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "db/DB.h"
#include "db/Field.h"

class TParams;
class TFilterExpression;
template <class Header>
class TRecordStore;
struct TRecordCell;

// Memory for the long lists of an open dataset, from the pool its records come from (and go back
// to when it closes, for the next dataset to open).
DB_API void* TakeDataSetMemory(std::size_t bytes);
DB_API void GiveDataSetMemory(void* memory, std::size_t bytes) noexcept;

template <class T>
struct TDataSetAllocator {
    using value_type = T;
    TDataSetAllocator() = default;
    template <class U>
    TDataSetAllocator(const TDataSetAllocator<U>&) noexcept
    {}
    T* allocate(std::size_t n) { return static_cast<T*>(TakeDataSetMemory(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { GiveDataSetMemory(p, n * sizeof(T)); }
    friend bool operator==(const TDataSetAllocator&, const TDataSetAllocator&) { return true; }
};

// Writes one cached change to the database (TUpdateSQL). While Apply runs, the record being applied
// is the dataset's current record: its fields give the new values, OldValue the original ones.
class DB_API TDataSetUpdateObject : public TComponent {
public:
    using TComponent::TComponent;
    ~TDataSetUpdateObject() override;
    virtual void Apply(TUpdateKind kind, TDataSet& dataSet) = 0;
    // The statements that write the fields' values into columns, from which a dataset learns what
    // those columns hold (TUpdateSQL: its insert and modify statements).
    [[nodiscard]] virtual std::vector<std::string> WritingStatements() const { return {}; }
    // The dataset whose UpdateObject this is (the last one to take it).
    [[nodiscard]] TDataSet* DataSet() const { return dataSet_; }

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataSet;
    TDataSet* dataSet_ = nullptr;
};

class DB_API TDataSet : public TComponent {
public:
    explicit TDataSet(TComponent* owner);
    ~TDataSet() override;

    // Life
    [[nodiscard]] bool Active() const { return state_ != dsInactive; }
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    [[nodiscard]] TDataSetState State() const { return state_; }

    // Fields
    [[nodiscard]] int FieldCount() const { return static_cast<int>(fields_.size()); }
    [[nodiscard]] TField* Fields(int i) const;
    [[nodiscard]] TField* FieldByName(const std::string& name) const;  // EDatabaseError when absent
    [[nodiscard]] TField* FindField(const std::string& name) const;
    // Changes whenever the fields do (one added, removed, renamed, the open's made): what a name
    // found stands while the stamp stays. No two layouts of any datasets share a stamp.
    [[nodiscard]] std::uint64_t FieldsStamp() const { return fieldsStamp_; }
    // A hash of a field name that letters of either case give alike.
    [[nodiscard]] static std::size_t NameHash(const std::string& name);
    [[nodiscard]] Variant FieldValues(const std::string& name) const { return FieldByName(name)->Value(); }
    void SetFieldValues(const std::string& name, const Variant& v) { FieldByName(name)->SetValue(v); }
    void GetFieldNames(TStringList& list) const;
    [[nodiscard]] TFieldDefs& FieldDefs() { return fieldDefs_; }
    [[nodiscard]] bool AutoCalcFields() const { return autoCalcFields_; }
    void SetAutoCalcFields(bool v) { autoCalcFields_ = v; }

    // Navigation
    void First();
    void Last();
    void Next() { MoveBy(1); }
    void Prior() { MoveBy(-1); }
    int MoveBy(int distance);
    [[nodiscard]] bool Eof() const { return eof_; }
    [[nodiscard]] bool Bof() const { return bof_; }
    [[nodiscard]] int RecNo() const;  // 1-based among the visible records; 0 when none
    void SetRecNo(int recNo);
    [[nodiscard]] int RecordCount() const;
    [[nodiscard]] bool IsEmpty() const;

    // Searching: keyFields is "A;B", with one value per field.
    [[nodiscard]] bool Locate(const std::string& keyFields, const std::vector<Variant>& keyValues,
                              TLocateOptions options = {});
    [[nodiscard]] bool Locate(const std::string& keyFields, const Variant& keyValue, TLocateOptions options = {})
    {
        return Locate(keyFields, std::vector<Variant>{keyValue}, options);
    }
    // The value of resultField in the first matching record, Null when none; the cursor stays.
    [[nodiscard]] Variant Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                                 const std::string& resultField);
    [[nodiscard]] Variant Lookup(const std::string& keyFields, const Variant& keyValue, const std::string& resultField)
    {
        return Lookup(keyFields, std::vector<Variant>{keyValue}, resultField);
    }

    // Bookmarks
    [[nodiscard]] TBookmark GetBookmark() const;
    void GotoBookmark(const TBookmark& bookmark);  // EDatabaseError "Record not found" when stale
    [[nodiscard]] bool BookmarkValid(const TBookmark& bookmark) const;
    void FreeBookmark(TBookmark& bookmark) { bookmark = TBookmark{}; }
    [[nodiscard]] TBookmark Bookmark() const { return GetBookmark(); }
    void SetBookmark(const TBookmark& bookmark) { GotoBookmark(bookmark); }
    [[nodiscard]] int CompareBookmarks(const TBookmark& a, const TBookmark& b) const;

    // Row access without moving the cursor (grids): recNo is 1-based among the visible records.
    [[nodiscard]] Variant ValueAt(int recNo, const TField& field) const;
    // The same into `out`, whose text buffer serves again: for walks over many records.
    void ValueAt(int recNo, const TField& field, Variant& out) const;
    [[nodiscard]] TBookmark BookmarkAt(int recNo) const;
    // Writes a value for display into a visible record (a text the screen fills after opening): no
    // state change, no event but the controls' repaint, nothing cached, and the value as fetched
    // stays what an update statement reads as the old one.
    void SetValueAt(int recNo, TField& field, const Variant& value);

    // Filtering: a text expression ("IMPRESSO = 0", "NOME = 'A*' and not (X is null)") and/or
    // OnFilterRecord, applied while Filtered is set.
    [[nodiscard]] const std::string& Filter() const { return filterText_; }
    void SetFilter(const std::string& text);
    [[nodiscard]] bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);
    [[nodiscard]] TFilterOptions FilterOptions() const { return filterOptions_; }
    void SetFilterOptions(TFilterOptions options);

    // Controls
    void DisableControls();
    void EnableControls();
    [[nodiscard]] bool ControlsDisabled() const { return disableCount_ > 0; }

    // Editing
    void Insert();
    void Append();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    void Refresh();
    void CheckBrowseMode();  // posts a modified edit, cancels an unmodified one
    void UpdateRecord();     // asks the data links to hand their text over to the fields
    [[nodiscard]] bool Modified() const { return modified_; }
    [[nodiscard]] virtual bool CanModify() const;
    void ClearFields();

    // Cached updates
    [[nodiscard]] bool CachedUpdates() const { return cachedUpdates_; }
    void SetCachedUpdates(bool v);
    [[nodiscard]] bool UpdatesPending() const { return !log_.empty(); }
    [[nodiscard]] TUpdateStatus UpdateStatus() const;
    [[nodiscard]] TDataSetUpdateObject* UpdateObject() const { return updateObject_; }
    void SetUpdateObject(TDataSetUpdateObject* updateObject);
    // Writes every change not yet written; the cache stays until CommitUpdates, so after a
    // rollback (through the dataset's database) the same changes are written again.
    void ApplyUpdates();
    void CommitUpdates();  // forgets the cache: the changes are stored
    void CancelUpdates();  // puts every cached change back
    void RevertRecord();   // puts the current record's change back

    // Runs an update statement on the dataset's database (TUpdateSQL); unsupported by default.
    virtual void ExecUpdateSQL(const std::string& sql, TParams& params);
    // The columns a statement writes its parameters into as they stand, as parameter name and the
    // column's precision and scale; none where the database cannot tell.
    struct TWrittenColumn {
        std::string Param;
        int Precision = 0;
        int Scale = -1;
    };
    [[nodiscard]] virtual std::vector<TWrittenColumn> WrittenColumns(const std::string& sql);
    // The database rolled back transaction `transaction` (as CurrentTransaction gave it): the changes
    // written in it must be written again. Changes written outside a transaction were committed.
    void UpdatesRolledBack(std::uint64_t transaction);
    // The explicit transaction that writes of this dataset join now; 0 when they commit at once.
    [[nodiscard]] virtual std::uint64_t CurrentTransaction() const { return 0; }

    // Events
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeRefresh, AfterRefresh;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    TDataSetErrorEvent OnPostError, OnEditError, OnDeleteError;
    TFilterRecordEvent OnFilterRecord;

protected:
    using Row = std::vector<Variant>;

    // Takes an opening dataset's rows one by one, each value straight into its record; the rows
    // of a statement come in through the layer's own code (DbEngine::AddRecord).
    class DB_API RecordLoader {
    public:
        explicit RecordLoader(TDataSet& dataSet) : dataSet_(dataSet) {}
        // The field definitions are known: the fields are made. Once, before the first record.
        void Begin();

    private:
        friend class TDataSet;
        friend struct DbEngine;
        TDataSet& dataSet_;
        std::size_t columns_ = 0;
        bool begun_ = false;
    };

    // The columns (into defs) and the rows, one value per column in the order of defs.
    virtual void InternalOpen(TFieldDefs& defs, std::vector<Row>& rows);
    // The same, each row given to `loader` as it is read; by default through InternalOpen.
    virtual void InternalOpenInto(TFieldDefs& defs, RecordLoader& loader);
    virtual void InternalClose() {}
    // Fresh rows for Refresh, same columns; by default open again. False keeps the records.
    virtual bool InternalRefresh(std::vector<Row>& rows);
    // The update object used when UpdateObject is not set; none by default.
    [[nodiscard]] virtual TDataSetUpdateObject* DefaultUpdateObject() { return nullptr; }
    void Notification(TComponent* component, TOperation operation) override;
    // Frees the records and fields without events; for destructors of subclasses.
    void CloseNow();
    void CheckActive() const;
    void CheckInactive() const;

private:
    friend class TField;
    friend class TBlobField;
    friend class TDataSource;
    friend struct DbEngine;

    struct Record {
        std::unique_ptr<Row> original;  // as fetched, while a change is cached
        std::uint64_t appliedIn = 0;
        std::int64_t id = 0;
        TUpdateStatus status = usUnmodified;
        bool applied = false;  // written, in appliedIn (0: committed at once)
    };
    using RecordList = std::vector<Record*, TDataSetAllocator<Record*>>;
    // The records, each followed by its values (data fields first, then calculated fields), in
    // blocks (DataSet.cpp).
    struct Storage;

    // The fields written into columns by the update object take those columns' ranges.
    void learnWrittenRanges();
    // fields
    Record* newRecord();
    void createFields();
    void loadRows(std::vector<Row>& rows);
    void storeRows(std::vector<Row>& rows);
    void calculateAll();
    void storeCalculated(Record& record, const Row& values);
    void destroyFields();
    void addField(TField* field);
    void removeField(TField* field);
    [[nodiscard]] const Variant& fieldValue(const TField& field) const;
    // The stored record a field reads now, and its cell there; null when the field reads a
    // buffer (editing, calculating) or there is no record.
    [[nodiscard]] const Record* storedRecord(const TField& field) const;
    [[nodiscard]] const TRecordCell* storedCell(const TField& field) const;
    [[nodiscard]] Variant fieldOldValue(const TField& field) const;
    void setFieldValue(TField& field, const Variant& value);
    [[nodiscard]] bool blobModified(const TField& field) const;
    void calculate(Row& values);

    // records and view
    [[nodiscard]] Record* current() const;
    [[nodiscard]] int viewIndexOf(std::int64_t id) const;
    [[nodiscard]] bool accepts(Record& record);
    void rebuildView(std::int64_t keepId);
    [[nodiscard]] const RecordList& view() const { return viewIsRows_ ? rows_ : view_; }
    // Gives the view a list of its own (before it loses a record the rows keep).
    void separateView();
    [[nodiscard]] std::vector<TField*> keyFieldList(const std::string& keyFields) const;
    [[nodiscard]] int findRecord(const std::vector<TField*>& keys, const std::vector<Variant>& values,
                                 TLocateOptions options);

    // transitions
    void setState(TDataSetState state);
    void dataEvent(TDataEvent event, TField* field = nullptr, int info = 0);
    void fire(const TDataSetNotifyEvent& event);
    void checkOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& onError);
    void checkCanModify() const;
    void beginInsert(bool append);
    void internalPost();
    // The post changes some field and only fields that no update statement writes.
    [[nodiscard]] bool onlyScreenFieldsChanged(const Record& record, const Row& values) const;
    void internalDelete();
    void moveTo(int index);
    void logChange(Record& record);
    void clearCache();

    TDataSetState state_ = dsInactive;
    std::vector<TField*> fields_;
    // Where FindField last found a name, by a hash of the name; -1 for none. Every hit is checked
    // against the field's name, and the places are forgotten whenever the fields change.
    mutable std::array<int, 64> foundAt_;
    std::uint64_t fieldsStamp_ = 0;
    // The fields the last close took away, each gone for the others as if freed, for the next
    // open to use again in place of new fields of their kinds (a query opened once per master
    // record makes the same fields every time); the next open frees those it leaves.
    struct Spare {
        TField* field;
        TFieldType type;
    };
    std::vector<Spare> spare_;
    std::vector<TField*> leaving_;  // destroyFields' list, kept for the next close
    std::size_t spareNext_ = 0;  // the first spare not taken yet
    // The stamp the fields had when the last close took them away: the same fields back in the
    // same places are the same fields to whoever found them then.
    std::uint64_t spareStamp_ = 0;
    // The kind of spare that serves a column of `type` (CreateField makes the same class for both
    // time kinds).
    [[nodiscard]] static TFieldType spareKind(TFieldType type) { return type == ftTime ? ftDateTime : type; }
    TField* takeSpare(TFieldType type);
    [[nodiscard]] bool takeBackFields();
    // A field made or taken for column `def` joins the dataset; then it stands at `column`.
    void joinField(TField* f, const TFieldDef& def);
    void placeField(TField* f, const TFieldDef& def, int column);
    // The records' room for `slots` values.
    void sizeRecords(int slots);
    void freeSpares();
    void fieldsChanged();
    TFieldDefs fieldDefs_;
    int slotCount_ = 0;
    bool hasCalcFields_ = false;
    bool autoCalcFields_ = true;

    std::unique_ptr<Storage> storage_;       // every record of the open dataset, at fixed addresses
    TRecordStore<Record>* store_ = nullptr;  // storage_'s records
    RecordList rows_;                        // the records in dataset order
    RecordList view_;                        // the visible ones, while a filter may leave some out
    bool viewIsRows_ = true;                 // nothing is filtered out: rows_ is the view and view_ is empty
    int cur_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    std::int64_t nextId_ = 1;

    Row edit_;
    Record* editRecord_ = nullptr;
    int insertAt_ = 0;
    bool modified_ = false;
    std::vector<bool> blobWritten_;
    Row* probe_ = nullptr;                 // the buffer fields read while calculating
    const Record* probeRecord_ = nullptr;  // the record fields read while filtering
    mutable Row read_;                     // the last value read of each field, from the store
    Record* applying_ = nullptr;           // the record being written by ApplyUpdates

    std::string filterText_;
    bool filtered_ = false;
    TFilterOptions filterOptions_;
    std::unique_ptr<TFilterExpression> filterExpr_;

    int disableCount_ = 0;
    TDataSetState disableState_ = dsInactive;
    bool layoutPending_ = false;
    std::vector<TDataSource*> dataSources_;

    bool cachedUpdates_ = false;
    TDataSetUpdateObject* updateObject_ = nullptr;
    std::vector<Record*> log_;  // changed records in the order of their first change
    std::vector<Record*> deleted_;
};
