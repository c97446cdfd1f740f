/*
 * Builds the main form from the layout table and wires its events. The constructor sets the
 * caption, size, colour and icon, creates the picture control first and gives it its drawing. It
 * then sets the window font and creates every other row of layout::kControls by its kind. Next it
 * looks each named control up into its member pointer through the Member tables, and only then
 * attaches the change and double-click handlers. Each change handler passes its row's four boxes
 * and its own position to CopyToRow, and a double-click on Image1 passes all sixteen to
 * EmptyCells.
 */
#include "Unit1.h"

#include <algorithm>

#include "AppIcon.h"
#include "diagram/Layout.h"
#include "diagram/Linking.h"
#include "diagram/Picture.h"

// Stays null until the form is created and assigned here.
TForm1* Form1 = nullptr;

namespace {

constexpr TSize kOuterSize{816, 745};  // frame and caption bar included

// Pairs a control's name in the layout with the TForm1 member that should hold it, so that
// bindMembers can fill the members by lookup.
template <class T>
struct Member {
    std::u16string_view name;
    T* TForm1::*field;
};

// clang-format off
constexpr Member<TLabeledEdit> kLabeledEdits[] = {
    {u"c2", &TForm1::c2}, {u"d2", &TForm1::d2}, {u"b2", &TForm1::b2}, {u"a2", &TForm1::a2},
    {u"c1", &TForm1::c1}, {u"d1", &TForm1::d1}, {u"b1", &TForm1::b1}, {u"a1", &TForm1::a1},
};
constexpr Member<TEdit> kEdits[] = {
    {u"c3", &TForm1::c3}, {u"c4", &TForm1::c4}, {u"b3", &TForm1::b3}, {u"a3", &TForm1::a3},
    {u"d3", &TForm1::d3}, {u"d4", &TForm1::d4}, {u"b4", &TForm1::b4}, {u"a4", &TForm1::a4},
    {u"Edit1", &TForm1::Edit1}, {u"Edit2", &TForm1::Edit2},
};
constexpr Member<TLabel> kLabels[] = {
    {u"Man", &TForm1::Man}, {u"Label4", &TForm1::Label4}, {u"Label5", &TForm1::Label5},
    {u"Label6", &TForm1::Label6}, {u"Label7", &TForm1::Label7}, {u"vrouw", &TForm1::vrouw},
    {u"Label8", &TForm1::Label8},
};

struct Binding {
    std::u16string_view control;
    void (TForm1::*handler)(TObject*);
};
// Binds each of the sixteen boxes to its own handler; the names must match controls made from
// layout::kControls, since Find is called with them.
constexpr Binding kChangeHandlers[] = {
    {u"a1", &TForm1::a1Change}, {u"a2", &TForm1::a2Change}, {u"a3", &TForm1::a3Change}, {u"a4", &TForm1::a4Change},
    {u"b1", &TForm1::b1Change}, {u"b2", &TForm1::b2Change}, {u"b3", &TForm1::b3Change}, {u"b4", &TForm1::b4Change},
    {u"c1", &TForm1::c1Change}, {u"c2", &TForm1::c2Change}, {u"c3", &TForm1::c3Change}, {u"c4", &TForm1::c4Change},
    {u"d1", &TForm1::d1Change}, {u"d2", &TForm1::d2Change}, {u"d3", &TForm1::d3Change}, {u"d4", &TForm1::d4Change},
};
// clang-format on

TEditProps editProps(const layout::Control& row)
{
    // Plain and captioned boxes share these properties: a FlatBox gets a flat line border, and
    // every other kind the sunken 3D one.
    return {String(row.name),
            row.rect.Left,
            row.rect.Top,
            row.rect.Width,
            String(row.text),
            layout::FontFor(row.font, row.colour),
            row.kind == layout::Kind::FlatBox ? TBorderStyle::FlatLine : TBorderStyle::Sunken3D,
            row.tab,
            String(row.accessibleName),
            layout::BoxDescription(row)};
}

void createControl(TForm& form, const layout::Control& row)
{
    switch (row.kind) {
    case layout::Kind::Picture:
        // The picture gets only a name here; its drawing is set later through SetPicture.
        form.Create<TImage>(String(row.name));
        break;
    case layout::Kind::StaticText:
        form.Create<TLabel>(TLabelProps{String(row.name), row.rect.Left, row.rect.Top,
                                       String(row.text), layout::FontFor(row.font, row.colour)});
        break;
    case layout::Kind::CaptionedBox:
        // Takes the caption's text as the edit's label; CaptionOf must find a caption for the
        // row's name, since its result is dereferenced.
        form.Create<TLabeledEdit>(editProps(row), String(layout::CaptionOf(row.name)->text));
        break;
    case layout::Kind::Box:
    case layout::Kind::FlatBox:
        form.Create<TEdit>(editProps(row));
        break;
    }
}

template <class T, std::size_t N>
void bindMembers(TForm1& form, const Member<T> (&members)[N])
{
    // For each entry, looks up the control of that name and type and stores it through the member
    // pointer.
    for (const Member<T>& m : members)
        form.*m.field = form.Find<T>(String(m.name));
}

}  // namespace

TForm1::TForm1()
{
    SetCaption(u"Brasmo - Pelomar - " PELOMAR_CONTACT);
    SetOuterSize(kOuterSize);
    SetColor(clBtnFace);
    // The icon and the picture need no font, so they are made first, while
    // the machine's fonts may still be loading.
    SetIcon(kAppIconSizes, AppIconImage);
    // Dereferenced without a check, so kControls must hold a Picture row; the first one found is
    // used.
    const layout::Control& pictureRow = *std::find_if(layout::kControls.begin(), layout::kControls.end(),
                                                      [](const auto& row) { return row.kind == layout::Kind::Picture; });
    createControl(*this, pictureRow);
    Image1 = Find<TImage>(String(pictureRow.name));
    Image1->SetPicture(picture::kSize, picture::Draw);

    SetFont(layout::WindowFont());
    // Skipping by address keeps the picture from being created a second time.
    for (const layout::Control& row : layout::kControls)
        if (&row != &pictureRow)
            createControl(*this, row);
    // The picture is named for screen readers with the boxes, not before
    // the fonts: the first name given may wait for the desktop's
    // accessibility service to answer.
    Image1->SetAccessible(String(pictureRow.accessibleName), String(pictureRow.description),
                          String(layout::kPictureAction));
    // Runs after every control exists, so each lookup can find its name.
    bindMembers(*this, kLabeledEdits);
    bindMembers(*this, kEdits);
    bindMembers(*this, kLabels);

    // Every start text is in place: from here on a change links its row.
    for (const Binding& b : kChangeHandlers)
        Find<TEdit>(String(b.control))->OnChange = MakeNotify(this, b.handler);
    // Double-clicking vrouw reruns the a1 handler, so it has the same effect as a change to a1.
    vrouw->OnDblClick = MakeNotify(this, &TForm1::a1Change);
    Image1->OnDblClick = MakeNotify(this, &TForm1::Image1DblClick);
}

// Each handler names its row's four boxes in order and its own position in that row, from 1 to 4.
void TForm1::a1Change(TObject*) { CopyToRow<TEdit>({a1, a2, a3, a4}, 1); }
void TForm1::a2Change(TObject*) { CopyToRow<TEdit>({a1, a2, a3, a4}, 2); }
void TForm1::a3Change(TObject*) { CopyToRow<TEdit>({a1, a2, a3, a4}, 3); }
void TForm1::a4Change(TObject*) { CopyToRow<TEdit>({a1, a2, a3, a4}, 4); }
void TForm1::b1Change(TObject*) { CopyToRow<TEdit>({b1, b2, b3, b4}, 1); }
void TForm1::b2Change(TObject*) { CopyToRow<TEdit>({b1, b2, b3, b4}, 2); }
void TForm1::b3Change(TObject*) { CopyToRow<TEdit>({b1, b2, b3, b4}, 3); }
void TForm1::b4Change(TObject*) { CopyToRow<TEdit>({b1, b2, b3, b4}, 4); }
void TForm1::c1Change(TObject*) { CopyToRow<TEdit>({c1, c2, c3, c4}, 1); }
void TForm1::c2Change(TObject*) { CopyToRow<TEdit>({c1, c2, c3, c4}, 2); }
void TForm1::c3Change(TObject*) { CopyToRow<TEdit>({c1, c2, c3, c4}, 3); }
void TForm1::c4Change(TObject*) { CopyToRow<TEdit>({c1, c2, c3, c4}, 4); }
void TForm1::d1Change(TObject*) { CopyToRow<TEdit>({d1, d2, d3, d4}, 1); }
void TForm1::d2Change(TObject*) { CopyToRow<TEdit>({d1, d2, d3, d4}, 2); }
void TForm1::d3Change(TObject*) { CopyToRow<TEdit>({d1, d2, d3, d4}, 3); }
void TForm1::d4Change(TObject*) { CopyToRow<TEdit>({d1, d2, d3, d4}, 4); }

void TForm1::Image1DblClick(TObject*)
{
    // Passes all sixteen row boxes, rows a to d, each in positions 1 to 4.
    EmptyCells(std::array<TEdit*, 16>{a1, a2, a3, a4, b1, b2, b3, b4, c1, c2, c3, c4, d1, d2, d3, d4});
}
