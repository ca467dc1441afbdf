#pragma once

#include <QString>
#include <Qt>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

class QBoxLayout;
class QCheckBox;
class QObject;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TQORTestCustomComboBox;
class TQORTestGridListView;
class TQVTaxBill;
class TQVTaxBillBusinessRules;
class TStringList;

// Helpers shared by the tax bill wizards.

// An equalization factor or millage, five decimals.
std::string TaxBillFactorText(double factor);
std::string TaxBillWholeDollars(int64_t value);
// Fills a key-value combo from a loader's display and code lists.
void FillTaxBillCombo(TQORTestCustomComboBox* combo, const TStringList& display, const TStringList& codes);
// The chosen key, empty when nothing is chosen.
std::string TaxBillComboKey(const TQORTestCustomComboBox* combo);
QLineEdit* TaxBillReadOnlyBox(QWidget* parent, Qt::Alignment alignment = Qt::AlignLeft);
// The window title of a wizard step: "General Information", "Property
// Values Information", "Tax Bill Details".
extern const char* const TaxBillStepTitles[];
// The billing cycles the rules allow, the edit's cycle chosen; with a
// single one the label names it in place of the combo.
void FillTaxBillCycleChoice(const TQVTaxBillBusinessRules& rules, TQORTestCustomComboBox* combo, QLabel* label);

// "Parcel Number:" and "Tax Period:" captions beside their labels.
void AddTaxBillWizardHeader(QWidget* form, QBoxLayout* layout, QLabel*& parcelNbr, QLabel*& taxPeriod,
                            int labelMinWidth);
// Back, forward and Cancel at the right, none of them default.
void AddTaxBillWizardButtons(QWidget* form, QBoxLayout* layout, QPushButton*& back, QPushButton*& next,
                             QPushButton*& cancel, const char* nextCaption);

// The clerk's agreement to recompute over hand-typed levy amounts.
bool TaxBillAgreesToRecalculate(const TQVTaxBill& bill);
// A value edit's text into the bill: the exemption percent, the factor (a
// blank one is zero), the assessed or the taxable dollars. False when the
// clerk declined or the bill refused, the refusal shown.
bool EnterTaxBillValue(TQVTaxBill& bill, QLineEdit* edit, QLineEdit* percent, QLineEdit* factor,
                       QLineEdit* assessed);
// An amount typed for a levy or the admin fee; raises when not an amount.
void ApplyTaxBillLevyText(TQVTaxBill& bill, int32_t taxID, const std::string& text);
void ApplyTaxBillAdminFeeText(TQVTaxBill& bill, const std::string& text);
// The bill's value checks passed or their warnings accepted; else focus
// goes to focusOnRefusal.
bool TaxBillValuesConfirmed(TQVTaxBill& bill, QWidget* focusOnRefusal);
// Adds a levy; one the bill has is recomputed when the clerk says so.
void AddTaxBillLevy(TQVTaxBill& bill, int32_t taxID);

// The levy grid's columns: code, description, millage, then (withOriginal)
// the amount before the edit, then the current amount, the one editable.
int TaxBillLevyAmountColumn(bool withOriginal);
// The levy lines but the admin fee, one row each, in the bill's order;
// each row keeps its tax id as its key.
void FillTaxBillLevyGrid(TQORTestGridListView* grid, const TQVTaxBill& bill, bool withOriginal);
// Edit mode only with rows; without, read-only with the editors hidden.
void SetTaxBillLevyGridEditable(TQORTestGridListView* grid, bool editable);
// Selects a row, scrolls it into view and, in edit mode, lays the editors
// over it; focus gives its amount editor (or the read-only grid) the focus.
void ShowTaxBillLevyRow(TQORTestGridListView* grid, int row, bool focus);
// The last row selected and focused after a levy was added.
void ShowAddedTaxBillLevy(TQORTestGridListView* grid);

// The active value exemptions, code shown, id the key.
void FillTaxBillExemptionCombo(TQORTestCustomComboBox* combo);
// The levy grid "Tax Detail Amounts", read-only until its step: only the
// amount column has an editor, and the grid adds no rows of its own.
TQORTestGridListView* NewTaxBillLevyGrid(QWidget* page, bool withOriginal);
// The admin fee check box and edit wired to the bill; nothing happens while
// filling. A refusal is shown, then afterToggle or showTotals runs.
void ConnectTaxBillAdminFee(QObject* context, QCheckBox* applies, QLineEdit* fee, TQVTaxBill& bill,
                            const bool& filling, const std::function<void()>& afterToggle,
                            const std::function<void()>& showTotals);
// The form filters each value edit's focus and Enter runs edited.
void WatchTaxBillValueEdits(QWidget* form, std::initializer_list<QLineEdit*> edits,
                            const std::function<void(QLineEdit*)>& edited);
// The new-levy dialog for the bill's unit and period, onAdd its add
// handler; a grid that had no rows becomes editable once it has some.
void PromptForTaxBillLevy(QWidget* owner, const TQVTaxBill& bill, TQORTestGridListView* grid,
                          const std::function<void(int32_t)>& onAdd);
