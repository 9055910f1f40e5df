// An edit with an input mask ("999.999.999-99;0;_"): typed characters go to the mask's places in
// order, literals are skipped, and a changed text that leaves a required place blank refuses the
// focus move with "Invalid input value.  Use escape key to abandon changes". Without "1" in the
// second field Text holds only the typed characters.
#pragma once

#include <string>
#include <vector>

#include "rtl/Exceptions.h"
#include "vcl/Export.h"
#include "vcl/StdCtrls.h"

class VCL_API EDBEditError : public Exception {
public:
    using Exception::Exception;
    ~EDBEditError() override;
};

class VCL_API TMaskEdit : public TCustomEdit {
public:
    explicit TMaskEdit(TComponent* owner);
    ~TMaskEdit() override;

    [[nodiscard]] const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& mask);
    [[nodiscard]] bool IsMasked() const { return !slots_.empty(); }
    // What the box shows: literals in place and blanks where nothing was typed.
    [[nodiscard]] std::string EditText() const { return TCustomEdit::Text(); }
    [[nodiscard]] std::string Text() const override;
    void SetText(const std::string& text) override;
    // EDBEditError when a required place is blank.
    void ValidateEdit();

protected:
    void DefaultKeyPress(Char key) override;
    void DefaultKeyDown(Word& key, TShiftState shift) override;
    void FocusExit() override;

private:
    struct Slot {
        bool literal = false;
        Char ch = 0;  // the literal, or the mask character
        bool required = false;
        int caseMode = 0;  // 1 upper, -1 lower
    };
    [[nodiscard]] bool fits(const Slot& slot, Char c) const;
    [[nodiscard]] int nextEditable(int from) const;
    [[nodiscard]] int previousEditable(int before) const;

    std::string editMask_;
    std::vector<Slot> slots_;
    bool saveLiterals_ = true;
    Char blank_ = U'_';
};
