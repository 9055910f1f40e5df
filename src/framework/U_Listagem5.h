// TF_Listagem5: the generated listing of a list form's grid. CriaRelatorio builds one printed
// column per grid column (a label on the column header band, the field on the detail band), each
// 10 units right of the last; a column that does not fit turns the page landscape once, and one
// that does not fit even then is left out.
#pragma once

#include <string>

#include "framework/U_Relatorio_Default5.h"

class TDBGrid;
class TcxGridDBTableView;
class TcxGridDBBandedTableView;

class TF_Listagem5 : public TF_Relatorio_Default5 {
public:
    explicit TF_Listagem5(TComponent* owner);
    ~TF_Listagem5() override;

    TQRBand* ColumnHeaderBand1;
    TQRBand* DetailBand1;

    // Every column of the grid, in grid order.
    void CriaRelatorio(TDBGrid* Grid);
    // Every column of the view, in view order.
    void CriaRelatorio(TcxGridDBTableView* View);
    // The visible columns of the view, in view order.
    void CriaRelatorio(TcxGridDBBandedTableView* View);

private:
    void AdicionaColuna(const std::string& titulo, int largura, const std::string& campo, bool direita);
};

extern TF_Listagem5* F_Listagem5;
