// The listing's columns. The two alignment tables differ on purpose: a data grid prints only
// numbers right-aligned, a grid view also texts and date-times.
#include "framework/U_Listagem5.h"

#include <algorithm>

#include "db/DataSet.h"
#include "grid/BandedTableView.h"
#include "grid/TableView.h"
#include "vcl/DBGrids.h"

// The destructor clears this pointer only when it points at the instance being destroyed.
TF_Listagem5* F_Listagem5 = nullptr;

namespace {

constexpr int kEspaco = 10;
// This offset is added once to each of the four footer items when the page turns landscape.
constexpr int kDeslocamentoPaisagem = 328;

bool DireitaGrade(const TField* field)
{
    // A column without a bound field gives a null field here and is left-aligned.
    return field != nullptr && IsNumericType(field->DataType());
}

// A grid view prints texts and date-times right-aligned as well.
bool DireitaVisao(const TField* field)
{
    return DireitaGrade(field) ||
           (field != nullptr && (field->DataType() == ftString || field->DataType() == ftDateTime));
}

// Where a new item goes on a band: 10 units right of the rightmost item, at 1 on an empty band.
int ProximaPosicao(const TQRBand& band)
{
    // -1 marks an empty band. For example, items ending at 120 and at 250 put the next item at
    // 260.
    int direita = -1;
    for (int i = 0; i < band.ItemCount(); ++i) {
        const TQRPrintable* item = band.Items(i);
        direita = std::max(direita, item->Left() + item->Width());
    }
    return direita < 0 ? 1 : direita + kEspaco;
}

}  // namespace

TF_Listagem5::TF_Listagem5(TComponent* owner) : TF_Relatorio_Default5(owner)
{
    SetName("F_Listagem5");
    QRBand2->SetHeight(66);
    QRLabel1->SetTop(40);
    QRLabel1->Font().SetSize(14);
    QRImage1->SetHeight(61);
    QRShape2->SetTop(61);
    QRShape2->SetEnabled(false);
    for (TQRCustomLabel* texto :
         std::initializer_list<TQRCustomLabel*>{QRLabel4, QRLabel5, QRSysData1, QRLabel6, QRSysData2}) {
        texto->Font().SetSize(10);
        texto->SetTop(4);
    }
    QRLabel5->SetLeft(393);
    QRSysData1->SetLeft(451);
    ShapeRodape->SetEnabled(false);

    // Both bands are owned by the form. They must exist before AdicionaColuna runs, since every
    // column reads them.
    ColumnHeaderBand1 = new TQRBand(this, rbColumnHeader);
    ColumnHeaderBand1->SetName("ColumnHeaderBand1");
    ColumnHeaderBand1->SetHeight(20);
    ColumnHeaderBand1->SetColor(clSilver);
    DetailBand1 = new TQRBand(this, rbDetail);
    DetailBand1->SetName("DetailBand1");
    DetailBand1->SetHeight(17);
    DetailBand1->SetColor(clWhite);
}

TF_Listagem5::~TF_Listagem5()
{
    if (F_Listagem5 == this) {
        F_Listagem5 = nullptr;
    }
}

void TF_Listagem5::AdicionaColuna(const std::string& titulo, int largura, const std::string& campo, bool direita)
{
    const TppTextAlignment alinhamento = direita ? TppTextAlignment::taRightJustify : TppTextAlignment::taLeftJustify;

    // The position is measured on the header band only. The detail text then copies the label's
    // left and width, so the two bands stay aligned.
    const int esquerda = ProximaPosicao(*ColumnHeaderBand1);
    auto* rotulo = new TQRLabel(this);
    rotulo->SetParent(ColumnHeaderBand1);
    // The form's font is copied before bold is set, so only the label becomes bold.
    rotulo->Font() = Font();
    rotulo->SetLeft(esquerda);
    rotulo->SetAutoSize(false);
    rotulo->SetCaption(titulo);
    rotulo->SetWidth(largura);
    rotulo->Font().SetBold(true);
    rotulo->SetAlignment(alinhamento);
    rotulo->SetTransparent(true);

    auto* texto = new TQRDBText(this);
    texto->SetParent(DetailBand1);
    texto->Font() = Font();
    texto->SetAutoSize(false);
    texto->SetDataSet(DataSet());
    texto->SetDataField(campo);
    texto->SetWidth(rotulo->Width());
    texto->SetLeft(rotulo->Left());
    texto->SetAlignment(alinhamento);

    // The lambda reads the current values, so the second test below measures again after a
    // possible change of orientation.
    auto foraDaFaixa = [&] { return texto->Left() + texto->Width() > DetailBand1->Width(); };
    // The change happens only from portrait. Once the page is landscape, a later column that
    // overflows is dropped without any further change.
    if (foraDaFaixa() && Page().Orientation() == TppOrientation::poPortrait) {
        Page().SetOrientation(TppOrientation::poLandscape);
        for (TQRPrintable* rodape : std::initializer_list<TQRPrintable*>{QRLabel5, QRSysData1, QRLabel6, QRSysData2}) {
            rodape->SetLeft(rodape->Left() + kDeslocamentoPaisagem);
        }
    }
    if (foraDaFaixa()) {
        // Both pieces are deleted, so an overflowing column appears on neither band.
        delete rotulo;
        delete texto;
    }
}

void TF_Listagem5::CriaRelatorio(TDBGrid* Grid)
{
    // The dataset is set before it is tested, so a grid without one leaves the report with no
    // columns.
    SetDataSet(Grid->DataSet());
    if (DataSet() == nullptr) {
        return;
    }
    for (int i = 0; i < Grid->Columns().Count(); ++i) {
        TColumn* coluna = Grid->Columns()[i];
        // Plain data grids right-align numeric fields only.
        AdicionaColuna(coluna->Title().Caption(), coluna->Width(), coluna->FieldName(), DireitaGrade(coluna->Field()));
    }
}

void TF_Listagem5::CriaRelatorio(TcxGridDBTableView* View)
{
    SetDataSet(View->DataController().DataSet());
    if (DataSet() == nullptr) {
        return;
    }
    for (int i = 0; i < View->ColumnCount(); ++i) {
        TcxGridDBColumn* coluna = View->Columns(i);
        AdicionaColuna(coluna->Caption(), coluna->Width(), coluna->DataBinding().FieldName(),
                       DireitaVisao(coluna->DataBinding().Field()));
    }
}

void TF_Listagem5::CriaRelatorio(TcxGridDBBandedTableView* View)
{
    SetDataSet(View->DataController().DataSet());
    if (DataSet() == nullptr) {
        return;
    }
    // Only visible columns are listed, unlike the unbanded view overload, which takes every
    // column.
    for (TcxGridColumn* coluna : View->VisibleColumnList()) {
        AdicionaColuna(coluna->Caption(), coluna->Width(), coluna->DataBinding().FieldName(),
                       DireitaVisao(coluna->DataBinding().Field()));
    }
}
