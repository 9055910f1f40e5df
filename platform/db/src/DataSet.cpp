// The dataset engine. Every transition runs as one sequence: the before-events (which may refuse
// by throwing, before anything changed), the change itself, the state, the data-link
// notification, the after-events. Records live in memory in fetch order; the view is the
// visible (filtered) subset in the same order.
#include "db/DataSet.h"

#include <algorithm>
#include <atomic>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "DbEngine.h"
#include "FilterExpression.h"
#include "Listeners.h"
#include "RecordStore.h"
#include "db/DataSource.h"
#include "rtl/ScopeGuard.h"
#include "rtl/SysUtils.h"

TDataSetUpdateObject::~TDataSetUpdateObject() = default;

void TDataSetUpdateObject::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Only the dataset this object writes for clears the back-link, so the object stops reaching a
    // dataset that is being freed.
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(dataSet_)) {
        dataSet_ = nullptr;
    }
}

struct TDataSet::Storage {
    TRecordStore<Record> values;
};

// store_ points into the dataset's own storage. The first fieldsChanged gives the dataset a stamp
// and an empty name cache before any field exists.
TDataSet::TDataSet(TComponent* owner) : TComponent(owner), storage_(std::make_unique<Storage>())
{
    store_ = &storage_->values;
    fieldsChanged();
}

TDataSet::~TDataSet()
{
    // CloseNow parks the dynamic fields as spares and freeSpares then deletes them, so only the
    // program's own fields are left in fields_ to detach.
    CloseNow();
    freeSpares();
    // The loop walks a copy of the list, so a field that drops out of fields_ while being detached
    // cannot upset the iteration.
    for (TField* f : std::vector<TField*>(fields_)) {
        f->dataSet_ = nullptr;
    }
    fields_.clear();
    // Each data source is told to let go of this dataset, so none keeps a pointer past the
    // destructor.
    for (TDataSource* ds : Listeners<TDataSource>(dataSources_)) {
        ds->SetDataSet(nullptr);
    }
}

void TDataSet::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Clears the pointer when the update object is freed elsewhere; SetUpdateObject registers for
    // this notice.
    if (operation == TOperation::opRemove && component == static_cast<TComponent*>(updateObject_)) {
        updateObject_ = nullptr;
    }
}

void TDataSet::CheckActive() const
{
    if (state_ == dsInactive) {
        DatabaseError("Cannot perform this operation on a closed dataset", this);
    }
}

void TDataSet::CheckInactive() const
{
    if (state_ != dsInactive) {
        DatabaseError("Cannot perform this operation on an open dataset", this);
    }
}

// --- events ---

void TDataSet::fire(const TDataSetNotifyEvent& event)
{
    // An unassigned event is skipped, so every fire call is safe to make whether or not a handler
    // is set.
    if (event) {
        event(this);
    }
}

void TDataSet::setState(TDataSetState state)
{
    // Only a real change notifies. It also clears modified_, so each new state begins with no
    // pending change.
    if (state_ != state) {
        state_ = state;
        modified_ = false;
        dataEvent(TDataEvent::deUpdateState);
    }
}

void TDataSet::dataEvent(TDataEvent event, TField* field, int info)
{
    // While controls are disabled every event is dropped except deUpdateRecord, which still goes
    // out so controls can write their pending edits before a post.
    if (disableCount_ > 0 && event != TDataEvent::deUpdateRecord) {
        // Closed while the controls were off: the fields they hold are gone.
        if (event == TDataEvent::deUpdateState && state_ == dsInactive) {
            layoutPending_ = true;
        }
        return;
    }
    // With no data source attached there is nothing to notify.
    if (dataSources_.empty()) {
        return;
    }
    for (TDataSource* ds : Listeners<TDataSource>(dataSources_)) {
        ds->dataEvent(event, field, info);
    }
}

void TDataSet::DisableControls()
{
    // Calls nest. Only the outermost call records the state, so EnableControls can compare it with
    // the state at the end.
    if (disableCount_++ == 0) {
        disableState_ = state_;
        layoutPending_ = false;
    }
}

void TDataSet::EnableControls()
{
    // An unmatched EnableControls does nothing, so the counter never goes below zero.
    if (disableCount_ == 0) {
        return;
    }
    // When the last disable ends, controls get one state event if the state moved, then one
    // refresh. A close and reopen in between sends deLayoutChange, because the fields the controls
    // held were destroyed.
    if (--disableCount_ == 0) {
        if (disableState_ != state_) {
            dataEvent(TDataEvent::deUpdateState);
        }
        if (disableState_ != dsInactive && state_ != dsInactive) {
            dataEvent(layoutPending_ ? TDataEvent::deLayoutChange : TDataEvent::deDataSetChange);
        }
        layoutPending_ = false;
    }
}

// Runs the operation until it succeeds. EAbort always passes through. On a database error the
// handler picks the action: daFail, or no handler, rethrows; daAbort calls Abort; any other action
// loops and runs the operation again.
void TDataSet::checkOperation(void (TDataSet::*operation)(), const TDataSetErrorEvent& onError)
{
    for (;;) {
        try {
            (this->*operation)();
            return;
        } catch (const EAbort&) {
            throw;
        } catch (const EDatabaseError& e) {
            TDataAction action = daFail;
            if (onError) {
                onError(this, e, action);
            }
            if (action == daFail) {
                throw;
            }
            if (action == daAbort) {
                Abort();
            }
        }
    }
}

// --- open and close ---

void TDataSet::SetActive(bool active)
{
    // Opening or closing an already open or closed dataset does nothing and fires no events.
    if (active == Active()) {
        return;
    }
    if (active) {
        // BeforeOpen may refuse by throwing before any record or field is touched.
        fire(BeforeOpen);
        rows_.clear();
        store_->Reset(0);
        RecordLoader loader(*this);
        {
            // If the open or the loading throws, the records, the fields made so far and the
            // engine's open state are all undone, and the dataset stays inactive.
            const TScopeFail undo([&] {
                rows_.clear();
                store_->Reset(0);
                destroyFields();
                InternalClose();
            });
            InternalOpenInto(fieldDefs_, loader);
            // An InternalOpenInto override may stream records without calling Begin. Begin still
            // runs here, so the fields exist before the written ranges are learned.
            if (!loader.begun_) {
                loader.Begin();
            }
            learnWrittenRanges();
        }
        // Calculated fields are filled for every loaded record before the view is built, because a
        // filter may read them.
        calculateAll();
        {
            // A filter that throws while the view is built closes the dataset again instead of
            // leaving it half open.
            const TScopeFail close([&] { CloseNow(); });
            rebuildView(0);
        }
        // The cursor starts on the first visible record, or on -1 when the filter hides
        // everything; an empty view is both bof and eof.
        cur_ = view().empty() ? -1 : 0;
        bof_ = true;
        eof_ = view().empty();
        setState(dsBrowse);
        fire(AfterOpen);
        // AfterScroll fires only when there is a record to stand on.
        if (!IsEmpty()) {
            fire(AfterScroll);
        }
    } else {
        fire(BeforeClose);
        // The state changes before the fields are destroyed, so controls hear of the close while
        // the fields they show still exist.
        setState(dsInactive);
        CloseNow();
        InternalClose();
        fire(AfterClose);
    }
}

void TDataSet::CloseNow()
{
    // The state is set directly without an event. Callers that need controls told use setState
    // first, as SetActive does.
    state_ = dsInactive;
    rows_.clear();
    view_.clear();
    deleted_.clear();
    log_.clear();
    store_->Reset(0);
    edit_.clear();
    editRecord_ = nullptr;
    cur_ = -1;
    bof_ = eof_ = true;
    modified_ = false;
    // The field list goes last. destroyFields keeps the program's own fields and parks the rest as
    // spares for the next open.
    clearCache();
    destroyFields();
}

TDataSet::Record* TDataSet::newRecord()
{
    // The record's id comes from a counter on the dataset that CloseNow and loadRows leave alone,
    // so ids keep rising across refreshes. Bookmarks and keepId values refer to records by this
    // id.
    Record& r = store_->Add();
    r.id = nextId_++;
    return &r;
}

void TDataSet::InternalOpen(TFieldDefs&, std::vector<Row>&) {}

void TDataSet::InternalOpenInto(TFieldDefs& defs, RecordLoader& loader)
{
    // The default path collects every row from InternalOpen, creates the fields, then stores the
    // rows in fetch order.
    std::vector<Row> rows;
    InternalOpen(defs, rows);
    loader.Begin();
    storeRows(rows);
}

void TDataSet::RecordLoader::Begin()
{
    // Fields must exist before rows are stored, because the column count and the slot layout come
    // from them.
    dataSet_.createFields();
    columns_ = static_cast<std::size_t>(dataSet_.fieldDefs_.Count());
    begun_ = true;
}

void DbEngine::AddRecord(TDataSet::RecordLoader& loader, const oracle::Value* values)
{
    using Record = TDataSet::Record;
    TDataSet& d = loader.dataSet_;
    // Each fetched row becomes a new record appended to rows_ in fetch order. The loader's column
    // count, fixed in Begin, bounds how many values are read.
    Record* rec = d.newRecord();
    d.rows_.push_back(rec);
    TRecordStore<Record>& store = *d.store_;
    for (std::size_t c = 0; c < loader.columns_; ++c) {
        const oracle::Value& v = values[c];
        switch (v.kind) {
            // A Null value writes nothing, so the cell keeps whatever the fresh record held.
            case oracle::Value::Kind::Null:
                break;
            case oracle::Value::Kind::Int64:
                store.PutInt64(*rec, c, v.i);
                break;
            case oracle::Value::Kind::Float:
                store.PutFloat(*rec, c, v.d);
                break;
            case oracle::Value::Kind::Date:
                store.PutDate(*rec, c, v.d);
                break;
            case oracle::Value::Kind::Text:
                store.PutText(*rec, c, v.bytes);
                break;
            // Kinds without a typed put go through a Variant.
            case oracle::Value::Kind::Blob:
            case oracle::Value::Kind::Other:
                store.Put(*rec, c, v.AsVariant());
                break;
        }
    }
}

void TDataSet::loadRows(std::vector<Row>& rows)
{
    // The store is reset to the current slot count, so reloaded records keep the field layout of
    // the open; calculated fields are then refilled.
    rows_.clear();
    store_->Reset(slotCount_);
    storeRows(rows);
    calculateAll();
}

void TDataSet::storeRows(std::vector<Row>& rows)
{
    // Reserving the room avoids repeated growth while records are appended one by one.
    rows_.reserve(rows.size());
    for (Row& r : rows) {
        Record* rec = newRecord();
        store_->PutRow(*rec, r);
        rows_.push_back(rec);
    }
}

void TDataSet::calculateAll()
{
    // Skipped when no field is calculated, so loading costs nothing extra.
    if (hasCalcFields_) {
        const TRestoreValue<TDataSetState> browsing(state_,
                                                    dsBrowse);  // fields read the records while they are calculated
        Row values;
        for (Record* rec : rows_) {
            // Each record is read whole into one reused Row, calculated, and only its calculated
            // slots are written back.
            store_->GetRow(*rec, values);
            calculate(values);
            storeCalculated(*rec, values);
        }
    }
}

void TDataSet::storeCalculated(Record& record, const Row& values)
{
    // Only calculated slots are stored, so data cells just read are not rewritten.
    for (TField* f : fields_) {
        if (f->fieldKind_ == fkCalculated) {
            store_->Put(record, static_cast<size_t>(f->slot_), values[static_cast<size_t>(f->slot_)]);
        }
    }
}

void TDataSet::clearCache()
{
    // Clears both the change log and the records kept for undelete; CloseNow, Refresh,
    // CommitUpdates and CancelUpdates use it.
    log_.clear();
    deleted_.clear();
}

namespace {

// Under AddressSanitizer a spare field is out of bounds until an open takes it, so that a
// reference kept past the close is caught.
void poisonSpare([[maybe_unused]] TField* f)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(f, sizeof(TField));
#endif
}

void unpoisonSpare([[maybe_unused]] TField* f)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(f, sizeof(TField));
#endif
}

// Which names a list may hold, from their lengths and end letters (either case alike): a name it
// says no to is not in the list.
class NameSieve {
public:
    // Sets the name's one bit among 512. Names sharing a bit collide, so MayHave can say yes
    // wrongly but never no wrongly.
    void Add(const std::string& name) { bits_[bit(name) / 64] |= std::uint64_t{1} << (bit(name) % 64); }
    [[nodiscard]] bool MayHave(const std::string& name) const
    {
        return (bits_[bit(name) / 64] >> (bit(name) % 64) & 1) != 0;
    }

private:
    // The bit comes from the length and five letters at fixed places: first, quarter, middle,
    // three-quarter and last. For "ID" (n 2) those are I, I, D, D, D.
    static std::size_t bit(const std::string& name)
    {
        const std::size_t n = name.size();
        // Every empty name maps to bit 0.
        if (n == 0) {
            return 0;
        }
        // Clearing 0x20 folds ASCII lower case onto upper case, so "Id" and "ID" get the same bit.
        auto upper = [](char c) { return static_cast<std::uint64_t>(static_cast<unsigned char>(c & ~0x20)); };
        std::uint64_t h = n;
        h = h << 8 | upper(name[0]);
        h = h << 8 | upper(name[n / 4]);
        h = h << 8 | upper(name[n / 2]);
        h = h << 8 | upper(name[n - 1 - n / 4]);
        h = h << 8 | upper(name[n - 1]);
        h *= 0x9E3779B97F4A7C15ULL;
        // Taking the top 9 bits of the 64-bit product gives 0 to 511; bit / 64 picks one of the 8
        // words and bit % 64 the bit within it.
        return static_cast<std::size_t>(h >> 55);  // 0-511
    }
    std::uint64_t bits_[8] = {};
};

}  // namespace

// Folds a to z to upper case and mixes with 31: "ab" gives 65, then 65 * 31 + 66 = 2081. Other
// characters are used as they are.
std::size_t TDataSet::NameHash(const std::string& name)
{
    std::size_t hash = 0;
    for (char c : name) {
        hash = hash * 31 + static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
    return hash;
}

// Opened again with the columns of the last open and no field of the program's own: the fields
// that close took away come back in their places, without being named and looked for again.
bool TDataSet::takeBackFields()
{
    const auto count = static_cast<std::size_t>(fieldDefs_.Count());
    // The fast path needs all of these: no field of the program's own, spares from a close that
    // left no persistent field (nonzero stamp), none taken yet, and one spare per column.
    if (!fields_.empty() || spareStamp_ == 0 || spareNext_ != 0 || spare_.size() != count || count == 0) {
        return false;
    }
    // Every spare is checked before any is taken, so a mismatch leaves all spares parked for
    // createFields to reuse one by one.
    for (std::size_t i = 0; i < count; ++i) {
        const TFieldDef& def = fieldDefs_.Items(static_cast<int>(i));
        const Spare& s = spare_[i];
        if (s.field == nullptr) {
            return false;
        }
        unpoisonSpare(s.field);
        // Written alike; a name in other letters takes the long way, which finds its field as well.
        const bool same = s.type == spareKind(def.DataType) && s.field->FieldName() == def.Name;
        poisonSpare(s.field);
        if (!same) {
            return false;
        }
    }
    fields_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const TFieldDef& def = fieldDefs_.Items(static_cast<int>(i));
        TField* f = spare_[i].field;
        unpoisonSpare(f);
        // Adopt takes the field back into the dataset's ownership before it is joined and placed
        // in its old column.
        Adopt(f);
        joinField(f, def);
        placeField(f, def, static_cast<int>(i));
        fields_.push_back(f);
    }
    spare_.clear();
    hasCalcFields_ = false;
    sizeRecords(static_cast<int>(count));
    // The name cache is emptied, because the list is rebuilt even though the stamp below is
    // restored.
    foundAt_.fill(-1);
    // The stamp of the field set before the close is restored rather than a new one drawn, since
    // the same fields are back in the same places.
    fieldsStamp_ = spareStamp_;
    return true;
}

void TDataSet::createFields()
{
    if (takeBackFields()) {
        return;
    }
    fieldsChanged();
    int slot = 0;
    // Existing fields lose their places. A data field that finds no column below keeps slot -1 and
    // fails the check that follows the column loop.
    for (TField* f : fields_) {
        f->slot_ = -1;
        f->fieldNo_ = 0;
    }
    // The names of the fields in the list, by a few of their letters: a column whose name is not
    // among them has no field yet, and is not looked for (a column of the name of an earlier one
    // takes that one's field).
    NameSieve names;
    for (TField* f : fields_) {
        names.Add(f->FieldName());
    }
    for (int i = 0; i < fieldDefs_.Count(); ++i) {
        const TFieldDef& def = fieldDefs_.Items(i);
        TField* f = nullptr;
        if (names.MayHave(def.Name)) {
            // Opened again with the same columns, each field stands where its column does.
            const bool inPlace = i < static_cast<int>(fields_.size()) &&
                                 fields_[static_cast<std::size_t>(i)]->fieldKind_ == fkData &&
                                 SameText(fields_[static_cast<std::size_t>(i)]->FieldName(), def.Name);
            // The search runs only when the field at the same index does not match, so a reopen
            // with unchanged columns costs one comparison per column.
            for (std::size_t k = 0; !inPlace && k < fields_.size(); ++k) {
                TField* p = fields_[k];
                if (p->fieldKind_ == fkData && SameText(p->FieldName(), def.Name)) {
                    f = p;
                    break;
                }
            }
            if (inPlace) {
                f = fields_[static_cast<std::size_t>(i)];
            }
        }
        // A column with no field takes a parked spare of the same kind before a new field is
        // created.
        if (f == nullptr) {
            f = takeSpare(def.DataType);
            if (f != nullptr) {
                InsertComponent(f);  // as a new field joins its owner
            } else {
                f = CreateField(this, def.DataType);
            }
            f->SetFieldName(def.Name);
            joinField(f, def);
            fields_.push_back(f);
            names.Add(def.Name);
        }
        placeField(f, def, i);
        // After the loop, slot equals the column count: the first slot free for calculated fields.
        slot = i + 1;
    }
    hasCalcFields_ = false;
    // Calculated fields get slots after the columns. With 3 columns and 2 calculated fields, the
    // slots are 0 to 2 and then 3 and 4, and records are sized for 5.
    for (TField* f : fields_) {
        if (f->fieldKind_ == fkCalculated) {
            f->slot_ = slot++;
            hasCalcFields_ = true;
        } else if (f->slot_ < 0) {
            // A program's data field whose column is gone stops the open with an error.
            DatabaseError("Field '" + f->DisplayName() + "' not found", this);
        }
    }
    // Fields in column order, calculated ones after the columns, as the dataset lists them.
    const auto bySlot = [](TField* a, TField* b) { return a->slot_ < b->slot_; };
    // The stable sort keeps the program's order among fields of equal slot and runs only when the
    // list is out of order.
    if (!std::is_sorted(fields_.begin(), fields_.end(), bySlot)) {
        std::stable_sort(fields_.begin(), fields_.end(), bySlot);
    }
    sizeRecords(slot);
    fieldsChanged();
    // Spares not claimed by any column are deleted now.
    freeSpares();
}

void TDataSet::joinField(TField* f, const TFieldDef& def)
{
    f->SetSize(def.Size);
    f->SetRequired(def.Required);
    // CreateField makes a TFloatField (or a descendant) of these kinds.
    if (def.Precision > 0 && (def.DataType == ftFloat || def.DataType == ftCurrency || def.DataType == ftBCD)) {
        // The precision is capped at 15: a column declared with 18 gets 15.
        static_cast<TFloatField*>(f)->SetPrecision(std::min(def.Precision, 15));
    }
    // Fields made or reused here are dynamic, so the next close parks or deletes them.
    f->dataSet_ = this;
    f->persistent_ = false;
}

void TDataSet::placeField(TField* f, const TFieldDef& def, int column)
{
    // Only numeric fields get the column's precision and scale as their range.
    if (TNumericField* n = f->numeric()) {
        n->setColumnRange(def.Precision, def.Scale);
    }
    // fieldNo_ is 1-based, the slot 0-based, and both follow the column index.
    f->fieldNo_ = column + 1;
    f->slot_ = column;
}

void TDataSet::sizeRecords(int slots)
{
    // The slot count covers columns plus calculated fields. It sizes the blob flags, the read
    // buffers and every stored record.
    slotCount_ = slots;
    blobWritten_.assign(static_cast<size_t>(slots), false);
    // Each value becomes Null in place, keeping the room its text had.
    read_.resize(static_cast<size_t>(slots));
    for (Variant& v : read_) {
        v.SetNull();
    }
    store_->Reset(slotCount_);
}

void TDataSet::destroyFields()
{
    // The dynamic fields leave the list together, the program's own stay in their order. The
    // kept list is taken out while in use, so that a close from a notification gets its own.
    std::vector<TField*> dynamic;
    // The swap reuses the buffer of leaving_ for this call. A nested close started from a
    // notification finds leaving_ empty and uses its own list.
    dynamic.swap(leaving_);
    dynamic.clear();
    auto kept = fields_.begin();
    for (TField* f : fields_) {
        if (f->persistent_) {
            *kept++ = f;
        } else {
            dynamic.push_back(f);
        }
    }
    // With no dynamic field only the counters are reset, and fieldsChanged is not called.
    if (dynamic.empty()) {
        dynamic.swap(leaving_);
        slotCount_ = 0;
        hasCalcFields_ = false;
        return;
    }
    fields_.erase(kept, fields_.end());
    // Spares may be taken back whole only when no persistent field remains; stamp 0 turns
    // takeBackFields off.
    spareStamp_ = fields_.empty() ? fieldsStamp_ : 0;
    fieldsChanged();
    const std::size_t parkedFrom = spare_.size();
    for (TField* f : dynamic) {
        f->dataSet_ = nullptr;
        // Gone for the others as if freed, its memory and members kept for the next open.
        if (f->Owner() == this) {
            const TFieldType type = f->DataType();
            if (f->unwatched()) {
                // Nobody to tell: all such fields leave the dataset's list together below.
                f->resetSettings();
                Release(f);
            } else {
                f->retire();
            }
            // Each parked field remembers its kind, which takeSpare and takeBackFields match
            // against.
            spare_.push_back({f, type});
        } else {
            // A field owned by another component is deleted rather than parked.
            delete f;
        }
    }
    // The fields released together above leave the dataset's component list in one step.
    DropReleased();
    for (std::size_t i = parkedFrom; i < spare_.size(); ++i) {
        poisonSpare(spare_[i].field);
    }
    dynamic.swap(leaving_);
    slotCount_ = 0;
    hasCalcFields_ = false;
}

TField* TDataSet::takeSpare(TFieldType type)
{
    // Kinds are compared through spareKind, so a field may serve any column whose kind maps to the
    // same spare kind.
    type = spareKind(type);
    for (std::size_t i = spareNext_; i < spare_.size(); ++i) {
        Spare& s = spare_[i];
        if (s.field != nullptr && s.type == type) {
            TField* f = s.field;
            s.field = nullptr;
            // spareNext_ moves past the leading run of taken spares, so later searches skip them.
            // A gap further on stays until freeSpares.
            while (spareNext_ < spare_.size() && spare_[spareNext_].field == nullptr) {
                ++spareNext_;
            }
            unpoisonSpare(f);
            return f;
        }
    }
    return nullptr;
}

void TDataSet::freeSpares()
{
    // Spares still parked are unpoisoned before delete, so the sanitizer allows the destructor to
    // touch them.
    for (const Spare& s : spare_) {
        if (s.field != nullptr) {
            unpoisonSpare(s.field);
            delete s.field;
        }
    }
    spare_.clear();
    spareNext_ = 0;
}

void TDataSet::fieldsChanged()
{
    // One counter shared by every dataset, so no two field sets ever get the same stamp, even
    // across threads.
    static std::atomic<std::uint64_t> stamps{0};
    // Any change to the list invalidates the FindField cache, whose entries are indexes into
    // fields_.
    foundAt_.fill(-1);
    fieldsStamp_ = ++stamps;
}

void TDataSet::addField(TField* field)
{
    // A field added by the program goes to the end of the list, and the new stamp also clears the
    // lookup cache.
    field->dataSet_ = this;
    fields_.push_back(field);
    fieldsChanged();
}

void TDataSet::removeField(TField* field)
{
    // A field stands once in the list.
    if (const auto at = std::find(fields_.begin(), fields_.end(), field); at != fields_.end()) {
        fields_.erase(at);
    }
    fieldsChanged();
    field->dataSet_ = nullptr;
}

TField* TDataSet::Fields(int i) const
{
    // An index outside 0 to FieldCount()-1 raises a database error instead of reading out of
    // bounds.
    if (i < 0 || i >= FieldCount()) {
        DatabaseError("Field index out of range", this);
    }
    return fields_[static_cast<size_t>(i)];
}

TField* TDataSet::FindField(const std::string& name) const
{
    // Grids and handlers ask for the same few names over and over, in datasets of hundreds of fields.
    const std::size_t hash = NameHash(name);
    // One cache entry per hash bucket holds the index last found for a name with that bucket. It
    // is checked again by name, because different names can share a bucket.
    int& at = foundAt_[hash % foundAt_.size()];
    if (at >= 0 && at < static_cast<int>(fields_.size()) &&
        SameText(fields_[static_cast<std::size_t>(at)]->FieldName(), name)) {
        return fields_[static_cast<std::size_t>(at)];
    }
    // The full pass compares stored hashes before text and remembers the hit in the bucket.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i]->nameHash_ == hash && SameText(fields_[i]->FieldName(), name)) {
            at = static_cast<int>(i);
            return fields_[i];
        }
    }
    // The last pass compares whole AnsiUpperCase forms, for names NameHash folds differently. Its
    // hits are not cached.
    std::string upper = AnsiUpperCase(name);
    for (TField* f : fields_) {
        if (AnsiUpperCase(f->FieldName()) == upper) {
            return f;
        }
    }
    return nullptr;
}

TField* TDataSet::FieldByName(const std::string& name) const
{
    TField* f = FindField(name);
    if (f == nullptr) {
        DatabaseError("Field '" + name + "' not found", this);
    }
    return f;
}

void TDataSet::GetFieldNames(TStringList& list) const
{
    list.Clear();
    for (TField* f : fields_) {
        list.Add(f->FieldName());
    }
}

// --- values ---

TDataSet::Record* TDataSet::current() const
{
    // Returns null when the view is empty or the cursor is off it, for example at -1.
    if (cur_ < 0 || cur_ >= static_cast<int>(view().size())) {
        return nullptr;
    }
    return view()[static_cast<size_t>(cur_)];
}

const TDataSet::Record* TDataSet::storedRecord(const TField& field) const
{
    // A calculation in progress reads from its probe row, and a field with no slot has no cell.
    if (field.slot_ < 0 || probe_ != nullptr) {
        return nullptr;
    }
    // Filtering (probeRecord_) or applying (applying_) reads that record. Editing and inserting
    // read the edit buffer, which callers reach through the null result.
    if (const Record* r = probeRecord_ != nullptr ? probeRecord_ : applying_; r != nullptr) {
        return r;
    }
    return state_ == dsEdit || state_ == dsInsert ? nullptr : current();
}

const TRecordCell* TDataSet::storedCell(const TField& field) const
{
    const Record* r = storedRecord(field);
    return r != nullptr ? &store_->At(*r, static_cast<size_t>(field.slot_)) : nullptr;
}

const Variant& TDataSet::fieldValue(const TField& field) const
{
    static const Variant null = Variant::Null();
    if (field.slot_ < 0) {
        return null;
    }
    auto slot = static_cast<size_t>(field.slot_);
    if (const Record* r = storedRecord(field); r != nullptr) {
        Variant& value = read_[slot];
        store_->Get(*r, slot, value);
        return value;
    }
    if (probe_ != nullptr) {
        return (*probe_)[slot];
    }
    // The edit buffer is used only outside filtering and applying, which read their own record.
    if (probeRecord_ == nullptr && applying_ == nullptr && (state_ == dsEdit || state_ == dsInsert)) {
        return edit_[slot];
    }
    return null;
}

Variant TDataSet::fieldOldValue(const TField& field) const
{
    if (field.slot_ < 0) {
        return Variant::Null();
    }
    auto slot = static_cast<size_t>(field.slot_);
    // The old value is read from the record being applied, else from the record being edited (none
    // in insert), else from the current record in browse.
    const Record* r = applying_ != nullptr ? applying_ : (state_ == dsInsert ? nullptr : editRecord_);
    if (r == nullptr && state_ == dsBrowse) {
        r = current();
    }
    // A record inserted under cached updates has no old values.
    if (r == nullptr || r->status == usInserted) {
        return Variant::Null();
    }
    // A record changed under cached updates keeps its original row, and the old value comes from
    // there rather than from the current cells.
    if (r->original) {
        return (*r->original)[slot];
    }
    Variant value;
    store_->Get(*r, slot, value);
    return value;
}

bool TDataSet::blobModified(const TField& field) const
{
    // The flags count only while editing or inserting; Edit and beginInsert reset them.
    return (state_ == dsEdit || state_ == dsInsert) && field.slot_ >= 0 &&
           blobWritten_[static_cast<size_t>(field.slot_)];
}

void TDataSet::setFieldValue(TField& field, const Variant& value)
{
    if (field.slot_ < 0) {
        DatabaseError("Cannot perform this operation on a closed dataset", this);
    }
    Row* target = nullptr;
    // In dsCalcFields only calculated fields may be set, and the value goes to the row being
    // calculated; read-only does not apply there.
    if (state_ == dsCalcFields) {
        if (field.fieldKind_ != fkCalculated) {
            DatabaseError("Field '" + field.DisplayName() + "' cannot be modified", this);
        }
        target = probe_;
    } else if (state_ == dsEdit || state_ == dsInsert) {
        target = &edit_;
    } else {
        DatabaseError("Dataset not in edit or insert mode", this);
    }
    if (field.readOnly_ && state_ != dsCalcFields) {
        DatabaseError("Field '" + field.DisplayName() + "' cannot be modified", this);
    }
    auto slot = static_cast<size_t>(field.slot_);
    // CheckValue may refuse the value; Coerce converts it to the field's type before it is stored.
    field.CheckValue(value);
    Variant v = field.Coerce(value);
    // Calculation writes skip validation, events and the modified flag.
    if (state_ == dsCalcFields) {
        (*target)[slot] = std::move(v);
        return;
    }
    // OnValidate sees the new value in the field; a refusal puts the old one back.
    Variant old = std::move((*target)[slot]);
    (*target)[slot] = std::move(v);
    if (field.OnValidate) {
        const TScopeFail putBack([&] { edit_[slot] = std::move(old); });
        field.OnValidate(&field);
    }
    // Only data fields mark the record modified. Their change recalculates the calculated fields
    // of the edit buffer when automatic calculation is on.
    if (field.fieldKind_ == fkData) {
        modified_ = true;
        if (field.IsBlob()) {
            blobWritten_[slot] = true;
        }
        if (autoCalcFields_ && hasCalcFields_) {
            calculate(edit_);
        }
    }
    if (field.OnChange) {
        field.OnChange(&field);
    }
    // Controls are notified after OnChange, with the field that changed.
    dataEvent(TDataEvent::deFieldChange, &field);
}

void TDataSet::calculate(Row& values)
{
    if (!hasCalcFields_) {
        return;
    }
    for (TField* f : fields_) {
        if (f->fieldKind_ == fkCalculated) {
            // Calculated slots are cleared first, so a handler that skips a field leaves it Null
            // rather than stale.
            values[static_cast<size_t>(f->slot_)] = Variant::Null();
        }
    }
    if (!OnCalcFields) {
        return;
    }
    // During the handler the state is dsCalcFields and the probe points at the row, so fields read
    // and write that row. Both are restored afterwards, even on a throw.
    const TRestoreValue<TDataSetState> calculating(state_, dsCalcFields);
    const TRestoreValue<Row*> probing(probe_, &values);
    OnCalcFields(this);
}

void TDataSet::ClearFields()
{
    // Only data fields are cleared; calculated ones are recalculated from the cleared values.
    if (state_ != dsEdit && state_ != dsInsert) {
        DatabaseError("Dataset not in edit or insert mode", this);
    }
    for (TField* f : fields_) {
        if (f->fieldKind_ == fkData) {
            edit_[static_cast<size_t>(f->slot_)] = Variant::Null();
        }
    }
    modified_ = true;
    calculate(edit_);
    dataEvent(TDataEvent::deRecordChange);
}

// --- view, filter, navigation ---

bool TDataSet::accepts(Record& record)
{
    // With filtering off, or on with neither an expression nor a handler, every record passes
    // without evaluation.
    if (!filtered_ || (!filterExpr_ && !OnFilterRecord)) {
        return true;
    }
    // While testing, the state is dsFilter and field reads come from this record, not the
    // cursor's.
    const TRestoreValue<TDataSetState> filtering(state_, dsFilter);
    const TRestoreValue<const Record*> probing(probeRecord_, &record);
    bool accept = true;
    if (filterExpr_) {
        accept = filterExpr_->Evaluate(filterOptions_);
    }
    // The handler runs only for records the expression accepted, and can still reject them.
    if (accept && OnFilterRecord) {
        OnFilterRecord(this, accept);
    }
    return accept;
}

void TDataSet::rebuildView(std::int64_t keepId)
{
    // The expression is bound to the current fields before any record is tested.
    if (filtered_ && filterExpr_) {
        filterExpr_->Bind(*this);
    }
    // Nothing filtered out: the rows are the view, with no list of their own.
    RecordList().swap(view_);
    viewIsRows_ = !filtered_ || (!filterExpr_ && !OnFilterRecord);
    if (!viewIsRows_) {
        view_.reserve(rows_.size());
        for (Record* r : rows_) {
            if (accepts(*r)) {
                view_.push_back(r);
            }
        }
    }
    // keepId 0 means no record to keep. A kept record that the filter now hides also sends the
    // cursor to the first record, or to -1 when the view is empty.
    int i = keepId != 0 ? viewIndexOf(keepId) : -1;
    cur_ = i >= 0 ? i : (view().empty() ? -1 : 0);
}

void TDataSet::separateView()
{
    // The view becomes its own copy of the rows before anything changes it apart from them.
    if (viewIsRows_) {
        view_.assign(rows_.begin(), rows_.end());
        viewIsRows_ = false;
    }
}

int TDataSet::viewIndexOf(std::int64_t id) const
{
    // A linear search by record id. Bookmarks and the kept record of rebuildView depend on it.
    for (size_t i = 0; i < view().size(); ++i) {
        if (view()[i]->id == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TDataSet::SetFilter(const std::string& text)
{
    auto expr = std::make_unique<TFilterExpression>(text);
    filterText_ = text;
    // An empty expression is stored as none, so filtering with it shows every record.
    filterExpr_ = expr->IsEmpty() ? nullptr : std::move(expr);
    // Pending edits are posted or cancelled before the view changes, then the cursor goes to the
    // first record.
    if (Active() && filtered_) {
        CheckBrowseMode();
        Record* r = current();
        rebuildView(r != nullptr ? r->id : 0);
        First();
    }
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == filtered_) {
        return;
    }
    if (Active()) {
        // The edit is settled before the flag changes, while the old view still holds the record
        // being edited.
        CheckBrowseMode();
    }
    filtered_ = filtered;
    if (Active()) {
        Record* r = current();
        rebuildView(r != nullptr ? r->id : 0);
        First();
    }
}

void TDataSet::SetFilterOptions(TFilterOptions options)
{
    filterOptions_ = options;
    if (Active() && filtered_) {
        CheckBrowseMode();
        // The options change how the expression evaluates, so the view is rebuilt from the start.
        rebuildView(0);
        First();
    }
}

int TDataSet::RecNo() const
{
    // During an insert the number is the insert position: Insert at the third record gives 3.
    // Otherwise it is the cursor plus one, which is 0 on an empty view.
    if (state_ == dsInsert) {
        return insertAt_ + 1;
    }
    return cur_ + 1;
}

void TDataSet::SetRecNo(int recNo)
{
    CheckActive();
    // The move is relative: from record 3, SetRecNo(7) calls MoveBy(4). MoveBy clamps to the
    // view's ends.
    MoveBy(recNo - RecNo());
}

int TDataSet::RecordCount() const
{
    return static_cast<int>(view().size());
}

bool TDataSet::IsEmpty() const
{
    // An insert on an empty view counts as not empty.
    return view().empty() && state_ != dsInsert;
}

void TDataSet::moveTo(int index)
{
    cur_ = index;
}

void TDataSet::First()
{
    CheckActive();
    // Each scroll posts or cancels a pending edit before BeforeScroll fires.
    CheckBrowseMode();
    fire(BeforeScroll);
    cur_ = view().empty() ? -1 : 0;
    bof_ = true;
    eof_ = view().empty();
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterScroll);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    // On an empty view the cursor becomes -1 and both bof and eof are set.
    cur_ = static_cast<int>(view().size()) - 1;
    eof_ = true;
    bof_ = view().empty();
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterScroll);
}

namespace {
// Records a forward walk fetches ahead of the one it is on.
constexpr int kPrefetch = 4;
}  // namespace

int TDataSet::MoveBy(int distance)
{
    CheckActive();
    CheckBrowseMode();
    fire(BeforeScroll);
    int moved = 0;
    int count = static_cast<int>(view().size());
    // Moving forward at eof or back at bof does nothing. Zero distance moves nothing, yet
    // BeforeScroll and AfterScroll still fire.
    if (distance > 0 && !eof_) {
        bof_ = false;
        int target = cur_ + distance;
        // An overshoot stops at the last record and sets eof. With 10 records, the cursor at 7 and
        // a distance of 5, the target 12 becomes 9 and moved is 2.
        if (target >= count) {
            target = count - 1;
            eof_ = true;
        }
        moved = target - cur_;
        cur_ = target;
        // A walk reads the records ahead next: fetch them while this one is read.
        if (const int ahead = cur_ + kPrefetch; ahead < count) {
            const Record* r = view()[static_cast<size_t>(ahead)];
            __builtin_prefetch(r);
            __builtin_prefetch(reinterpret_cast<const char*>(r) + 64);
        }
    } else if (distance < 0 && !bof_) {
        eof_ = false;
        int target = cur_ + distance;
        if (target < 0) {
            target = 0;
            bof_ = true;
        }
        moved = target - cur_;
        cur_ = target;
    }
    // On an empty view both flags stay set whatever the direction.
    if (count == 0) {
        bof_ = eof_ = true;
    }
    // Controls hear of a scroll only when the cursor moved, along with the distance moved.
    if (moved != 0) {
        dataEvent(TDataEvent::deDataSetScroll, nullptr, moved);
    }
    fire(AfterScroll);
    return moved;
}

std::vector<TField*> TDataSet::keyFieldList(const std::string& keyFields) const
{
    std::vector<TField*> list;
    size_t start = 0;
    // Names are split at semicolons and trimmed, and empty ones are skipped: "A; B;;C" gives A, B,
    // C. An empty string gives no fields.
    while (start <= keyFields.size()) {
        size_t end = keyFields.find(';', start);
        if (end == std::string::npos) {
            end = keyFields.size();
        }
        std::string name = Trim(keyFields.substr(start, end - start));
        if (!name.empty()) {
            // An unknown name raises the field-not-found error.
            list.push_back(FieldByName(name));
        }
        start = end + 1;
    }
    return list;
}

int TDataSet::findRecord(const std::vector<TField*>& keys, const std::vector<Variant>& values, TLocateOptions options)
{
    // Keys and values pair by position and must match in count.
    if (keys.size() != values.size()) {
        DatabaseError("Wrong number of key values", this);
    }
    std::vector<Variant> wanted;
    for (size_t k = 0; k < keys.size(); ++k) {
        const Variant& v = values[k];
        // Wanted values for string keys, nulls and empties stay as given, with empty read as Null.
        // Others are coerced once to the key field's type.
        if (v.IsNull() || v.IsEmpty() || keys[k]->DataType() == ftString) {
            wanted.push_back(v.IsEmpty() ? Variant::Null() : v);
        } else {
            wanted.push_back(keys[k]->Coerce(v));
        }
    }
    bool noCase = options.Contains(loCaseInsensitive);
    bool partial = options.Contains(loPartialKey);
    Variant stored;
    for (size_t i = 0; i < view().size(); ++i) {
        // The record being edited is compared by its edit buffer, so an unposted change is found.
        const bool editing = state_ == dsEdit && static_cast<int>(i) == cur_;
        bool match = true;
        for (size_t k = 0; k < keys.size() && match; ++k) {
            const auto slot = static_cast<size_t>(keys[k]->slot_);
            if (!editing) {
                store_->Get(*view()[i], slot, stored);
            }
            const Variant& have = editing ? edit_[slot] : stored;
            const Variant& want = wanted[k];
            // Null matches only Null.
            if (want.IsNull() || have.IsNull()) {
                match = want.IsNull() && have.IsNull();
            } else if (keys[k]->DataType() == ftString || want.IsText()) {
                std::string a = keys[k]->TextOf(have, false);
                std::string b = want.AsString();
                if (noCase) {
                    a = AnsiUpperCase(a);
                    b = AnsiUpperCase(b);
                }
                // A partial key matches by prefix: with case ignored, "sm" matches "Smith" because
                // "SMITH" begins with "SM".
                match = partial ? a.compare(0, b.size(), b) == 0 : a == b;
                // A non-string field given text that did not match as text is tried again with the
                // text coerced to the field's type.
                if (!match && keys[k]->DataType() != ftString) {
                    match = have == keys[k]->Coerce(want);
                }
            } else {
                match = have == want;
            }
        }
        if (match) {
            // The first match in view order wins.
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TDataSet::Locate(const std::string& keyFields, const std::vector<Variant>& keyValues, TLocateOptions options)
{
    CheckActive();
    CheckBrowseMode();
    int i = findRecord(keyFieldList(keyFields), keyValues, options);
    // A failed search leaves the cursor where it was and fires no scroll events.
    if (i < 0) {
        return false;
    }
    fire(BeforeScroll);
    cur_ = i;
    bof_ = eof_ = false;
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterScroll);
    return true;
}

Variant TDataSet::Lookup(const std::string& keyFields, const std::vector<Variant>& keyValues,
                         const std::string& resultField)
{
    CheckActive();
    TField* result = FieldByName(resultField);
    // Lookup neither moves the cursor nor settles an edit, and always compares exactly and
    // case-sensitively.
    int i = findRecord(keyFieldList(keyFields), keyValues, {});
    if (i < 0) {
        return Variant::Null();
    }
    Variant value;
    store_->Get(*view()[static_cast<size_t>(i)], static_cast<size_t>(result->slot_), value);
    // The stored value is read directly from the found record and normalized by the result field.
    return result->Normalize(std::move(value));
}

// --- bookmarks and row access ---

TBookmark TDataSet::GetBookmark() const
{
    Record* r = current();
    // No bookmark points at an insert, because its record does not exist yet.
    return r == nullptr || state_ == dsInsert ? TBookmark{} : TBookmark{r->id};
}

bool TDataSet::BookmarkValid(const TBookmark& bookmark) const
{
    // Valid means the record is visible now; a record hidden by the filter or deleted is not.
    return Active() && !bookmark.IsNull() && viewIndexOf(bookmark.id) >= 0;
}

void TDataSet::GotoBookmark(const TBookmark& bookmark)
{
    CheckActive();
    CheckBrowseMode();
    int i = bookmark.IsNull() ? -1 : viewIndexOf(bookmark.id);
    if (i < 0) {
        DatabaseError("Record not found", this);
    }
    fire(BeforeScroll);
    cur_ = i;
    bof_ = eof_ = false;
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterScroll);
}

int TDataSet::CompareBookmarks(const TBookmark& a, const TBookmark& b) const
{
    // A null bookmark sorts before any other; two non-null ones compare by their place in the
    // view.
    if (a == b) {
        return 0;
    }
    if (a.IsNull()) {
        return -1;
    }
    if (b.IsNull()) {
        return 1;
    }
    return viewIndexOf(a.id) < viewIndexOf(b.id) ? -1 : 1;
}

Variant TDataSet::ValueAt(int recNo, const TField& field) const
{
    Variant value;
    ValueAt(recNo, field, value);
    return value;
}

void TDataSet::ValueAt(int recNo, const TField& field, Variant& out) const
{
    // recNo is 1-based. Out of range, a field with no slot or a field of another dataset gives
    // Null rather than an error.
    if (recNo < 1 || recNo > static_cast<int>(view().size()) || field.slot_ < 0 || field.dataSet_ != this) {
        out.SetNull();
        return;
    }
    // The record being edited shows its unposted values.
    if (state_ == dsEdit && recNo - 1 == cur_) {
        out = edit_[static_cast<size_t>(field.slot_)];
    } else {
        store_->Get(*view()[static_cast<size_t>(recNo - 1)], static_cast<size_t>(field.slot_), out);
    }
    field.NormalizeInPlace(out);
}

void TDataSet::SetValueAt(int recNo, TField& field, const Variant& value)
{
    CheckActive();
    if (recNo < 1 || recNo > static_cast<int>(view().size()) || field.slot_ < 0 || field.dataSet_ != this) {
        DatabaseError("Record not found", this);
    }
    Record* r = view()[static_cast<size_t>(recNo - 1)];
    const auto slot = static_cast<size_t>(field.slot_);
    // The value goes straight into the stored record without validation or events, and under
    // cached updates it is not logged.
    store_->Put(*r, slot, value);
    // If that record is the one being edited, its edit buffer gets the same value, so a later post
    // does not overwrite it.
    if ((state_ == dsEdit || state_ == dsInsert) && r == editRecord_) {
        edit_[slot] = value;
    }
    dataEvent(TDataEvent::deDataSetChange);
}

TBookmark TDataSet::BookmarkAt(int recNo) const
{
    if (recNo < 1 || recNo > static_cast<int>(view().size())) {
        // Out of range gives a null bookmark.
        return TBookmark{};
    }
    return TBookmark{view()[static_cast<size_t>(recNo - 1)]->id};
}

// --- editing ---

bool TDataSet::CanModify() const
{
    // Any open dataset can be modified.
    return Active();
}

void TDataSet::checkCanModify() const
{
    if (!CanModify()) {
        DatabaseError("Cannot modify a read-only dataset", this);
    }
}

void TDataSet::CheckBrowseMode()
{
    CheckActive();
    // deCheckBrowseMode is sent before the state is checked.
    dataEvent(TDataEvent::deCheckBrowseMode);
    if (state_ == dsEdit || state_ == dsInsert) {
        // Controls write their pending input first; the record is then posted if anything changed,
        // otherwise cancelled.
        UpdateRecord();
        if (modified_) {
            Post();
        } else {
            Cancel();
        }
    }
}

void TDataSet::UpdateRecord()
{
    if (state_ != dsEdit && state_ != dsInsert) {
        DatabaseError("Dataset not in edit or insert mode", this);
    }
    // Controls answer deUpdateRecord by writing their values into the fields, and dataEvent passes
    // it on even while controls are disabled.
    dataEvent(TDataEvent::deUpdateRecord);
}

void TDataSet::beginInsert(bool append)
{
    CheckActive();
    CheckBrowseMode();
    checkCanModify();
    fire(BeforeInsert);
    fire(BeforeScroll);
    // The new record starts with every slot Null and no blob written.
    edit_.assign(static_cast<size_t>(slotCount_), Variant::Null());
    blobWritten_.assign(static_cast<size_t>(slotCount_), false);
    editRecord_ = nullptr;
    // Insert goes before the current record and Append after the last. In a view of 5 with the
    // cursor on index 2, Insert uses 2 and Append uses 5.
    insertAt_ = append || cur_ < 0 ? static_cast<int>(view().size()) : cur_;
    setState(dsInsert);
    {
        // If OnNewRecord throws, the insert is dropped and the dataset returns to browse.
        const TScopeFail undo([&] {
            edit_.clear();
            setState(dsBrowse);
        });
        fire(OnNewRecord);
    }
    // Values OnNewRecord set do not count as changes, so an insert the user never touched is
    // cancelled rather than posted by CheckBrowseMode.
    modified_ = false;
    bof_ = eof_ = false;
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterInsert);
    fire(AfterScroll);
}

void TDataSet::Insert()
{
    beginInsert(false);
}

void TDataSet::Append()
{
    beginInsert(true);
}

void TDataSet::Edit()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        return;
    }
    // Editing an empty view starts an insert instead.
    if (view().empty()) {
        Insert();
        return;
    }
    checkCanModify();
    fire(BeforeEdit);
    Record* r = current();
    // The edit buffer starts as a copy of the record, with its calculated fields recomputed.
    store_->GetRow(*r, edit_);
    editRecord_ = r;
    blobWritten_.assign(static_cast<size_t>(slotCount_), false);
    calculate(edit_);
    setState(dsEdit);
    dataEvent(TDataEvent::deRecordChange);
    fire(AfterEdit);
}

void TDataSet::Post()
{
    CheckActive();
    UpdateRecord();
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    dataEvent(TDataEvent::deCheckBrowseMode);
    fire(BeforePost);
    // The post runs under OnPostError. A refused post leaves the dataset in its edit state with
    // the buffer intact.
    checkOperation(&TDataSet::internalPost, OnPostError);
    edit_.clear();
    editRecord_ = nullptr;
    setState(dsBrowse);
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterPost);
}

void TDataSet::logChange(Record& record)
{
    // A record is logged once, however often it changes.
    if (std::find(log_.begin(), log_.end(), &record) == log_.end()) {
        log_.push_back(&record);
    }
}

bool TDataSet::onlyScreenFieldsChanged(const Record& record, const Row& values) const
{
    Row stored;
    store_->GetRow(record, stored);
    bool changed = false;
    for (TField* f : fields_) {
        if (f->fieldKind_ != fkData) {
            continue;
        }
        const auto slot = static_cast<size_t>(f->slot_);
        const Variant& before = stored[slot];
        const Variant& after = values[slot];
        // Two nulls are the same, a null and a value differ, and two values are compared with ==.
        const bool same = before.IsNull() == after.IsNull() && (before.IsNull() || before == after);
        if (!same) {
            if (f->providerFlags_.Contains(pfInUpdate)) {
                return false;
            }
            changed = true;
        }
    }
    return changed;
}

void TDataSet::internalPost()
{
    for (TField* f : fields_) {
        // A required data field left Null refuses the whole post before anything is stored.
        if (f->required_ && f->fieldKind_ == fkData && edit_[static_cast<size_t>(f->slot_)].IsNull()) {
            DatabaseError("Field '" + f->DisplayName() + "' must have a value", this);
        }
    }
    // The posted row is a copy of the edit buffer with its calculated fields recomputed.
    Row values = edit_;
    calculate(values);
    if (state_ == dsEdit) {
        Record* r = editRecord_;
        // Under cached updates, a change only to fields without pfInUpdate is not logged. It is
        // folded into the original row, if any, so reverting does not undo it.
        if (cachedUpdates_ && onlyScreenFieldsChanged(*r, values)) {
            if (r->original) {
                for (TField* f : fields_) {
                    if (f->fieldKind_ == fkData && !f->providerFlags_.Contains(pfInUpdate)) {
                        (*r->original)[static_cast<size_t>(f->slot_)] = values[static_cast<size_t>(f->slot_)];
                    }
                }
            }
        } else if (cachedUpdates_) {
            // The first logged change snapshots the stored row as the original; later changes keep
            // that first snapshot.
            if (r->status == usUnmodified) {
                r->original = std::make_unique<Row>();
                store_->GetRow(*r, *r->original);
                r->status = usModified;
            }
            r->applied = false;
            logChange(*r);
        }
        store_->PutRow(*r, values);
        // An edited record the filter now rejects leaves the view, and the cursor is clamped to
        // the new last record.
        if (!accepts(*r)) {
            separateView();
            view_.erase(view_.begin() + cur_);
            if (cur_ >= static_cast<int>(view().size())) {
                cur_ = static_cast<int>(view().size()) - 1;
            }
        }
        return;
    }
    // A posted insert becomes a new record with the next id.
    Record* rec = newRecord();
    store_->PutRow(*rec, values);
    if (cachedUpdates_) {
        rec->status = usInserted;
        logChange(*rec);
    }
    // The new record goes before the record it was inserted at, in the rows and in the view.
    Record* before = insertAt_ < static_cast<int>(view().size()) ? view()[static_cast<size_t>(insertAt_)] : nullptr;
    auto pos = rows_.end();
    if (before != nullptr) {
        pos = std::find(rows_.begin(), rows_.end(), before);
    }
    Record* raw = rec;
    const bool wasView = viewIsRows_;
    rows_.insert(pos, rec);
    // When the view is the rows, the insert into rows_ already placed the record at insertAt_ in
    // the view.
    if (accepts(*raw)) {
        if (!viewIsRows_) {
            view_.insert(view_.begin() + insertAt_, raw);
        }
        // The cursor lands on the new record; a rejected record leaves the cursor where it was.
        cur_ = insertAt_;
    } else if (wasView) {
        // A filter came in since the view was made: it is a list of its own from now on.
        separateView();
        view_.erase(view_.begin() + insertAt_);
    }
}

void TDataSet::Cancel()
{
    if (state_ != dsEdit && state_ != dsInsert) {
        return;
    }
    // Cancel discards the edit buffer; an inserted record was never stored, so nothing else needs
    // undoing.
    fire(BeforeCancel);
    edit_.clear();
    editRecord_ = nullptr;
    setState(dsBrowse);
    if (view().empty()) {
        bof_ = eof_ = true;
    }
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterCancel);
}

void TDataSet::Delete()
{
    CheckActive();
    // Deleting during an insert just cancels the insert.
    if (state_ == dsInsert) {
        Cancel();
        return;
    }
    if (view().empty()) {
        DatabaseError("Cannot perform this operation on an empty dataset", this);
    }
    checkCanModify();
    dataEvent(TDataEvent::deCheckBrowseMode);
    fire(BeforeDelete);
    fire(BeforeScroll);
    // The delete runs under OnDeleteError, with the same retry and abort handling as a post.
    checkOperation(&TDataSet::internalDelete, OnDeleteError);
    edit_.clear();
    editRecord_ = nullptr;
    setState(dsBrowse);
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterDelete);
    fire(AfterScroll);
}

void TDataSet::internalDelete()
{
    Record* r = current();
    // When the view is the rows, removing the record from rows_ below also removes it from the
    // view.
    if (!viewIsRows_) {
        view_.erase(view_.begin() + cur_);
    }
    rows_.erase(std::find(rows_.begin(), rows_.end(), r));
    bool kept = false;
    if (cachedUpdates_) {
        // Under cached updates, an inserted record never reached the database, so it only leaves
        // the log. Others are logged as deletions and kept in deleted_, so CancelUpdates can bring
        // them back.
        if (r->status == usInserted) {
            log_.erase(std::remove(log_.begin(), log_.end(), r), log_.end());
        } else {
            r->status = usDeleted;
            r->applied = false;
            logChange(*r);
            deleted_.push_back(r);
            kept = true;
        }
    }
    if (!kept) {
        // The record's cells stay until the dataset closes; its copy of the original goes now.
        r->original.reset();
    }
    // The cursor stays on the same index, clamped to the end: deleting the last of 3 records moves
    // the cursor from 2 to 1.
    int count = static_cast<int>(view().size());
    if (cur_ >= count) {
        cur_ = count - 1;
    }
    bof_ = eof_ = count == 0;
}

bool TDataSet::InternalRefresh(std::vector<Row>& rows)
{
    TFieldDefs defs;
    InternalOpen(defs, rows);
    return true;
}

void TDataSet::Refresh()
{
    CheckActive();
    CheckBrowseMode();
    fire(BeforeRefresh);
    std::vector<Row> rows;
    int keep = cur_;
    // Cached changes are dropped before the rows are reloaded, because the new records replace the
    // logged ones.
    if (InternalRefresh(rows)) {
        clearCache();
        loadRows(rows);
    }
    rebuildView(0);
    int count = static_cast<int>(view().size());
    // The cursor keeps its index, not its record: index 8 with 5 records left becomes 4.
    cur_ = count == 0 ? -1 : std::min(std::max(keep, 0), count - 1);
    bof_ = eof_ = count == 0;
    dataEvent(TDataEvent::deDataSetChange);
    fire(AfterRefresh);
}

// --- cached updates ---

void TDataSet::SetCachedUpdates(bool v)
{
    if (v == cachedUpdates_) {
        return;
    }
    if (Active()) {
        CheckBrowseMode();
        // Turning caching off on an open dataset first undoes every pending change.
        if (!v) {
            CancelUpdates();
        }
    }
    cachedUpdates_ = v;
}

void TDataSet::SetUpdateObject(TDataSetUpdateObject* updateObject)
{
    if (updateObject_ != nullptr) {
        updateObject_->RemoveFreeNotification(this);
    }
    updateObject_ = updateObject;
    if (updateObject_ != nullptr) {
        updateObject_->FreeNotification(this);
        // The update object gets a back-link to this dataset; the free notification clears the
        // link if the object is freed first.
        updateObject_->dataSet_ = this;
    }
}

TUpdateStatus TDataSet::UpdateStatus() const
{
    if (state_ == dsInsert) {
        return usInserted;
    }
    // With no current record the status is unmodified.
    Record* r = current();
    return r == nullptr ? usUnmodified : r->status;
}

void TDataSet::ApplyUpdates()
{
    CheckActive();
    if (!cachedUpdates_) {
        DatabaseError("Cannot perform this operation when updates are not cached", this);
    }
    CheckBrowseMode();
    // The log is walked as a copy, so a writer that changes the log does not disturb the loop.
    for (Record* r : std::vector<Record*>(log_)) {
        // Records already applied are skipped, so after a failure a second call resumes with the
        // rest.
        if (r->applied || r->status == usUnmodified) {
            continue;
        }
        TUpdateKind kind = r->status == usInserted ? ukInsert : (r->status == usDeleted ? ukDelete : ukModify);
        TDataSetUpdateObject* writer = updateObject_ != nullptr ? updateObject_ : DefaultUpdateObject();
        if (writer == nullptr) {
            DatabaseError("Update failed: no update object", this);
        }
        {
            // While the writer runs, field reads come from this record and old values from its
            // original row.
            const TRestoreValue<Record*> applying(applying_, r);
            writer->Apply(kind, *this);
        }
        // A record counts as applied only after Apply returns; the transaction is noted for
        // UpdatesRolledBack.
        r->applied = true;
        r->appliedIn = CurrentTransaction();
    }
}

void TDataSet::UpdatesRolledBack(std::uint64_t transaction)
{
    for (Record* r : log_) {
        // Records applied in the rolled-back transaction become pending again, so the next
        // ApplyUpdates sends them again. A transaction number of 0 never matches.
        if (r->applied && r->appliedIn != 0 && r->appliedIn == transaction) {
            r->applied = false;
        }
    }
}

void TDataSet::CommitUpdates()
{
    // Every visible or hidden row drops its original and status. Records kept for undelete are
    // cleared with the log.
    for (Record* r : rows_) {
        r->original.reset();
        r->status = usUnmodified;
        r->applied = false;
    }
    clearCache();
}

void TDataSet::CancelUpdates()
{
    // On a closed dataset only the log and the deleted list are cleared.
    if (!Active()) {
        clearCache();
        return;
    }
    if (state_ == dsEdit || state_ == dsInsert) {
        Cancel();
    }
    // The cursor's record is remembered by id and found again after the rows change.
    Record* keep = current();
    std::int64_t keepId = keep != nullptr ? keep->id : 0;
    // Inserted records go, changed ones get their original values, deleted ones come back.
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(), [](const Record* r) { return r->status == usInserted; }),
                rows_.end());
    for (Record* r : rows_) {
        if (r->original) {
            store_->PutRow(*r, *r->original);
            r->original.reset();
        }
        r->status = usUnmodified;
        r->applied = false;
    }
    // Deleted records get their original values back and return at the end of rows_, not where
    // they were.
    for (Record* d : deleted_) {
        if (d->original) {
            store_->PutRow(*d, *d->original);
            d->original.reset();
        }
        d->status = usUnmodified;
        d->applied = false;
        rows_.push_back(d);
    }
    clearCache();
    rebuildView(keepId);
    // bof and eof are set only for an empty view; otherwise both are cleared.
    bof_ = eof_ = view().empty();
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::RevertRecord()
{
    CheckActive();
    if (state_ == dsEdit || state_ == dsInsert) {
        Cancel();
    }
    Record* r = current();
    if (r == nullptr || r->status == usUnmodified) {
        return;
    }
    log_.erase(std::remove(log_.begin(), log_.end(), r), log_.end());
    // Reverting an insert removes the record from the view and the rows; the cursor is clamped to
    // the new end.
    if (r->status == usInserted) {
        if (!viewIsRows_) {
            view_.erase(view_.begin() + cur_);
        }
        rows_.erase(std::find(rows_.begin(), rows_.end(), r));
        if (cur_ >= static_cast<int>(view().size())) {
            cur_ = static_cast<int>(view().size()) - 1;
        }
    } else {
        // A changed record gets its original values back and leaves the change log as unmodified.
        store_->PutRow(*r, *r->original);
        r->original.reset();
        r->status = usUnmodified;
        r->applied = false;
    }
    dataEvent(TDataEvent::deDataSetChange);
}

void TDataSet::ExecUpdateSQL(const std::string&, TParams&)
{
    // This dataset cannot run update statements, so any call fails.
    DatabaseError("Cannot perform this operation on this dataset", this);
}

std::vector<TDataSet::TWrittenColumn> TDataSet::WrittenColumns(const std::string&)
{
    // No written columns are reported here, so learnWrittenRanges tightens nothing unless
    // WrittenColumns yields columns.
    return {};
}

void TDataSet::learnWrittenRanges()
{
    // Runs during an open, after the fields exist. Without an update object it does nothing.
    TDataSetUpdateObject* writer = updateObject_ != nullptr ? updateObject_ : DefaultUpdateObject();
    if (writer == nullptr) {
        return;
    }
    // A field written into a column holds no more than the column: the tightest one bounds it.
    for (const std::string& sql : writer->WritingStatements()) {
        for (const TWrittenColumn& w : WrittenColumns(sql)) {
            // Each written column names its field by parameter. Only numeric data fields are
            // tightened, and other names or kinds are ignored.
            if (auto* n = dynamic_cast<TNumericField*>(FindField(w.Param)); n != nullptr && n->fieldKind_ == fkData) {
                n->tightenColumnRange(w.Precision, w.Scale);
            }
        }
    }
}
