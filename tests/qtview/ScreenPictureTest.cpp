// Pictures of the screens built so far, rendered offscreen with the library started on a host
// session: every picture shows something, and a few known controls show their texts where their
// widgets are (read from the widgets and their geometry, never compared pixel by pixel).
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QStringList>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "db/ClientDataSet.h"
#include "framework/C_Consult_Form5.h"
#include "framework/C_Filter.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/C_Print_Form5.h"
#include "framework/U_Erro.h"
#include "framework/U_Login_Confirmacao.h"
#include "framework/U_MotivoSintegra.h"
#include "framework/U_Preview.h"
#include "framework/U_ProcessarContabilizacaoInconsistencia.h"
#include "framework/U_RelatorioExportar.h"
#include "reports/ppDBCtrls.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "reports/ppPrinter.h"
#include "services/U_CEP.h"
#include "services/U_ExpedicaoNovoConsultaClienteSefaz.h"
#include "shell/KavroVendas.h"
#include "vcl/DBCGrids.h"
#include "support/Bases.h"
#include "support/LayoutCheck.h"
#include "support/Pedidos.h"
#include "support/QtViewWorld.h"

using basestest::BasesTest;
using basestest::TF_ClienteLista;

namespace {

struct Known {
    std::string control;
    std::string shows;  // what its widget shows
};

// The form pictured: not blank, laid out for a clerk, and each known control inside the picture
// with ink where its widget is and its text in the widget. With the setting KAVRO_PICTURES_DIR the
// picture is also written there, under the form's class name.
void ExpectPicture(QtViewWorld& qt, TCustomForm& form, const std::vector<Known>& known)
{
    const QImage picture = FormPicture(qt.View(), form);
    ASSERT_TRUE(NotBlank(picture)) << form.ClassName();
    if (const char* pasta = std::getenv("KAVRO_PICTURES_DIR")) {
        SaveFormPicture(qt.View(), form, std::string(pasta) + "/" + form.ClassName() + ".png");
    }
    const std::vector<std::string> faults = LayoutFaults(*qt.View().Window(form));
    EXPECT_TRUE(faults.empty()) << form.ClassName() << ": " << ::testing::PrintToString(faults);
    for (const Known& k : known) {
        SCOPED_TRACE(k.control);
        auto* control = dynamic_cast<TControl*>(form.FindComponent(k.control));
        ASSERT_NE(control, nullptr);
        const QRect rect = ControlRect(qt.View(), form, *control);
        ASSERT_FALSE(rect.isEmpty()) << "the control is not in the picture";
        EXPECT_TRUE(picture.rect().contains(rect)) << "the control lies outside the window";
        EXPECT_TRUE(HasInk(picture, rect)) << "nothing is drawn where the control is";
        EXPECT_EQ(Shown(*qt.View().Widget(*control)), k.shows);
    }
}

class ScreenPictureTest : public BasesTest {
protected:
    void TearDown() override
    {
        BasesTest::TearDown();
        ReportPrinter().Clear();
    }

    void ExpectPicture(TCustomForm& form, const std::vector<Known>& known) { ::ExpectPicture(qt, form, known); }

    QtViewWorld qt;
};

TEST_F(ScreenPictureTest, TheFrameworksScreensShowTheirControls)
{
    struct Screen {
        const char* name;
        std::function<TCustomForm*()> open;
        std::vector<Known> known;
    };
    const std::vector<Screen> screens = {
        {"error form",
         [] {
             F_Erro->Memo1->SetText("Falha tratada: ORA-00001: unique constraint violated");
             return F_Erro;
         },
         {{"Memo1", "Falha tratada: ORA-00001: unique constraint violated"}, {"SpeedButton1", "OK"}}},
        {"list base with its rows",
         [] {
             auto* lista = NewForm<TF_ClienteLista>(Application);
             lista->Show();
             return lista;
         },
         {{"B_Novo", "Novo"}, {"B_Altera", "Altera"}, {"B_Sair", "Sair"}, {"G_Clientes", ""}}},
        {"consultation base",
         [] {
             auto* f = NewForm<TF_Consult_Form5>(Application);
             f->Show();
             return f;
         },
         {{"B_Localiza", "Localizar"}, {"b_detalhe", "Detalhes"}, {"B_Sair", "Sair"}}},
        {"OK/cancel dialog base",
         [] { return NewForm<TFilter>(Application); },
         {{"B_OK", "OK"}, {"B_Cancela", "Cancela"}}},
        {"print form base",
         [] { return NewForm<TF_Print_Form5>(Application); },
         {{"B_Imprime", "Imprime"}, {"B_Sair", "Sair"}}},
        {"export dialog",
         [] { return NewForm<TF_RelatorioExportar>(Application); },
         {{"Label1", "Formato"}, {"Label2", "Caminho"}, {"B_Localiza", "Salvar"}}},
        {"second-user confirmation",
         [] {
             auto* f = NewForm<TF_Login_Confirmacao>(Application);
             f->Show();
             return f;
         },
         {{"Usuario", "KAVRO"}, {"Senha", ""}}},
        {"reason dialog",
         [] { return NewForm<TF_MotivoSintegra>(Application); },
         {{"B_Sair", "Ok"}, {"SpeedButton1", "Cancelar"}}},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        TCustomForm* form = screen.open();
        ExpectPicture(*form, screen.known);
        if (form != F_Erro) {
            form->Free();
        }
    }
}

TEST_F(ScreenPictureTest, TheServiceClientsScreensShowTheirControls)
{
    auto* cep = NewForm<TF_CEP>(Application);
    cep->edtMunic->SetText("CHAPECO");
    cep->Show();
    ExpectPicture(*cep, {{"Label1", "Município"},
                         {"edtMunic", "CHAPECO"},
                         {"spnLimite", "30"},
                         {"B_Localiza", "Localizar"},
                         {"cxGrid1", ""}});
    cep->Free();

    // The registry check runs when it is shown: pictured as it stands in the middle of a check.
    auto* consulta = NewForm<TF_ExpedicaoNovoConsultaClienteSefaz>(Application);
    consulta->lblConsultandoRomaneio->SetCaption("Consultando romaneio 7");
    consulta->barraProgressoConsulta->SetMax(2);
    consulta->barraProgressoConsulta->StepIt();
    consulta->redtResultado->Lines().Add("Cliente 101 habilitado");
    ExpectPicture(*consulta, {{"lblConsultandoRomaneio", "Consultando romaneio 7"},
                              {"barraProgressoConsulta", "1 of 0..2"},
                              {"redtResultado", "Cliente 101 habilitado"}});
    consulta->Free();
}

TEST_F(ScreenPictureTest, TheScreensThatOpenModallyAsTheyOpen)
{
    HostRun(
        "insert into kavro_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, "
        "descricao_erro) values (1, sysdate, 'NF-10', 'NFS', '10', 'Conta contábil não encontrada')");
    bool listed = false;
    modals.On("Inconsistências Contábeis", [&](FormDriver& d) {
        ExpectPicture(d.Form(), {{"B_Imprime", "Imprime"}, {"cxGrid1", ""}});
        listed = true;
        d.Key("Esc");
    });
    Application->Deliver([] { throw Exception("ORA-20100: CTB_ONLINE lançamento recusado pela contabilidade"); });
    EXPECT_TRUE(listed);

    auto* lista = NewForm<TF_ClienteLista>(Application);
    lista->Show();
    bool edited = false;
    modals.On("TF_ClienteDetalhe", [&](FormDriver& d) {
        ExpectPicture(d.Form(), {{"E_Nome", "BRUNO"}, {"E_Cidade", "CHAPECO"}, {"B_Grava", "Grava"}});
        edited = true;
        d.Click("B_Sair");
    });
    FormDriver(*lista).Click("B_Altera");
    EXPECT_TRUE(edited);

    bool filtered = false;
    modals.On("TF_FiltroGlobal2", [&](FormDriver& d) {
        ExpectPicture(d.Form(), {{"B_OK", "OK"}, {"B_Cancela", "Cancela"}, {"Label1", "Critério de Seleção"}});
        // Two criteria, each in its panel: the second one's in the real controls, the first drawn.
        auto& navegador = d.Find<TDBNavigator>("DBNavigator1");
        EXPECT_EQ(UserClickButton(navegador, nbInsert), "");
        d.Pick("DBComboBox1", "CIDADE").Type("DBEdit1", "CHAPECO").Key(VK_TAB);
        EXPECT_EQ(UserClickButton(navegador, nbInsert), "");
        d.Pick("DBComboBox3", "OU").Pick("DBComboBox1", "NOME").Pick("DBComboBox2", "INICIADO");
        d.Type("DBEdit1", "B").Key(VK_TAB);
        EXPECT_EQ(UserClickPanel(d.Find<TDBCtrlGrid>("DBCtrlGrid1"), 1, &d.Find<TControl>("DBEdit1")), "");
        ExpectPicture(d.Form(), {{"DBComboBox1", "CIDADE"}, {"DBEdit1", "CHAPECO"}});
        filtered = true;
        d.Click("B_Cancela");
    });
    FormDriver(*lista).Click("B_Filtro");
    EXPECT_TRUE(filtered);

    bool searched = false;
    modals.On("TF_PesquisaGlobal5", [&](FormDriver& d) {
        ExpectPicture(d.Form(), {{"B_Localiza", "Localizar (disabled)"}, {"Word_Search", ""}, {"DBGrid1", ""}});
        searched = true;
        d.Key("Esc");
    });
    EXPECT_TRUE(F_PesquisaGlobal5->Open("select ID, NOME, CIDADE \"Cidade\" from KAVRO.TESTE_CLIENTE", 1, 2, 3,
                                            pgWordSearch, "")
                    .IsNull());
    EXPECT_TRUE(searched);
}

TEST_F(ScreenPictureTest, ThePreviewShowsTheGeneratedPage)
{
    TComponent dono(nullptr);
    auto* linhas = new TClientDataSet(&dono);
    linhas->FieldDefs().Add("LINHA", ftInteger);
    linhas->CreateDataSet();
    for (int i = 1; i <= 3; ++i) {
        linhas->Append();
        linhas->FieldByName("LINHA")->SetAsInteger(i);
        linhas->Post();
    }
    auto* pipeline = new TppDBPipeline(&dono);
    pipeline->SetDataSet(linhas);
    auto* relatorio = new TppReport(&dono);
    relatorio->SetDataPipeline(pipeline);
    auto* detalhe = new TppDetailBand(relatorio);
    detalhe->SetHeight(10);
    auto* texto = new TppDBText(detalhe);
    texto->SetDataPipeline(pipeline);
    texto->SetDataField("LINHA");
    bool shown = false;
    modals.On("TF_Preview", [&](FormDriver& d) {
        ExpectPicture(d.Form(), {{"B_Sair", "Sair"}, {"L_Status", "Página 1 de 1"}, {"ppViewer1", ""}});
        shown = true;
        d.Key("Esc");
    });
    F_Preview = NewForm<TF_Preview>(Application);
    F_Preview->Execute(relatorio);
    F_Preview->Free();
    F_Preview = nullptr;
    EXPECT_TRUE(shown);
}

class OrderListPictureTest : public pedidostest::DemoTest {
protected:
    // The order list searched with no criteria, its order `numero` (else the first) opened in the
    // order form as the change operation opens it, and `step` run in it; true when it came up.
    bool InTheOrderForm(int numero, const std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>& step)
    {
        Ex_F_DigitacaoPedido(nullptr, 0);
        pedidostest::PesquisaSemCriterios(*F_DigitacaoPedido);
        if (numero != 0) {
            EXPECT_TRUE(F_DigitacaoPedido->MainTable->Locate("NUMERO_PEDIDO", Variant(numero)));
        }
        F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(F_DigitacaoPedido);
        bool shown = false;
        modals.On("F_DigitacaoPedidoDetalhe", [&](FormDriver& d) {
            step(*F_DigitacaoPedidoDetalhe, d);
            qt.Click(qt.WidgetOf(*F_DigitacaoPedidoDetalhe->B_Sair));
            shown = true;
        });
        F_DigitacaoPedidoDetalhe->AlteraRegistro(F_DigitacaoPedido->MainTable);
        F_DigitacaoPedidoDetalhe->Free();
        F_DigitacaoPedidoDetalhe = nullptr;
        F_DigitacaoPedido->Free();
        return shown;
    }

    QtViewWorld qt;
};

// The order list as the host opens it, modally through its export, on the demo data: pictured, and
// used through its window (a field chosen for the search, then the exit button).
TEST_F(OrderListPictureTest, TheOrderListShowsItsSearchAndIsUsedThroughItsWindow)
{
    Entra("VENDEDOR");
    bool shown = false;
    modals.On("TF_DigitacaoPedido", [&](FormDriver& d) {
        auto& lista = dynamic_cast<TF_DigitacaoPedido&>(d.Form());
        ExpectPicture(qt, lista,
                      {{"B_Novo", "Novo"},
                       {"B_Localiza", "Localiza"},
                       {"B_Sair", "Sair"},
                       {"ComboCampo", "Número Pedido"},
                       {"B_Carregamento", "Gerar Romaneio"}});
        auto* campo = qobject_cast<QComboBox*>(&qt.WidgetOf(*lista.ComboCampo));
        ASSERT_NE(campo, nullptr);
        emit campo->activated(campo->findText("Cliente"));
        EXPECT_EQ(lista.ComboCampo->Text(), "Cliente");
        EXPECT_EQ(Shown(qt.WidgetOf(*lista.ComboCampo)), "Cliente");
        qt.Click(qt.WidgetOf(*lista.B_Sair));
        shown = true;
    });
    Ex_F_DigitacaoPedido(nullptr, 1);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The order form on a demo order, as the list's change operation opens it, left through its window.
TEST_F(OrderListPictureTest, TheOrderFormShowsADemoOrder)
{
    Entra("VENDEDOR");
    EXPECT_TRUE(InTheOrderForm(0, [&](TF_DigitacaoPedidoDetalhe& pedido, FormDriver& d) {
        // The box shows whether the opened order has a delivery date; a closed order is only viewed.
        const std::string entrega = pedido.CheckBox1->Checked() ? "[x]" : "[ ]";
        const std::string vista =
            F_DigitacaoPedido->MainTable->FieldByName("FECHADO")->AsInteger() == 1 ? " (disabled)" : "";
        ExpectPicture(
            qt, d.Form(),
            {{"B_Grava", "Grava" + vista}, {"B_Sair", "Sair"}, {"CheckBox1", entrega + " Data Entrega" + vista}});
    }));
    EXPECT_TRUE(dialogs.Messages().empty());
}

// The card order in its window: the customer's situation box keeps its width whatever the payment
// situation says (the text breaks into lines inside it) and the items grid every column; made small
// the window stops at its least size, where every control and three items show, and made wide the
// observation boxes reach its right edge.
TEST_F(OrderListPictureTest, TheOrderFormKeepsItsBoxesAndFollowsItsWindow)
{
    Entra("VENDEDOR");
    EXPECT_TRUE(InTheOrderForm(3, [&](TF_DigitacaoPedidoDetalhe& pedido, FormDriver&) {
        QWidget& window = *qt.View().Window(pedido);
        ASSERT_TRUE(pedido.pnlSituacaoPagamento->Visible()) << "a card order";
        QWidget& box = qt.WidgetOf(*pedido.gbSituacaoCliente);
        const QRect before = box.geometry();
        EXPECT_EQ(before.width(), pedido.gbSituacaoCliente->Width());
        TField* situacao = pedido.MainTable->FieldByName("DESCRICAO_CARTAO_SITUACAO");
        const Variant antes = situacao->Value();
        situacao->SetAsString("Aguardando geração do link.");
        qt.View().Refresh();
        EXPECT_EQ(box.geometry(), before);
        QWidget& texto = qt.WidgetOf(*pedido.dbSituacaoPagamento);
        EXPECT_EQ(Shown(texto), "Aguardando geração do link.");
        EXPECT_TRUE(QRect(QPoint(0, 0), box.size()).contains(QRect(texto.mapTo(&box, QPoint(0, 0)), texto.size())));
        auto itemsShown = [&] {
            QWidget& itens = qt.WidgetOf(*pedido.cxGridItens);
            (void)window.grab();
            QStringList titles;
            for (const QVariant& column : itens.property("shownColumns").toList()) {
                titles << column.toMap()["title"].toString();
            }
            EXPECT_TRUE(titles.contains("Qtde Original")) << titles.join(", ").toStdString();
            EXPECT_LE(itens.property("columnsWidth").toInt(),
                      qobject_cast<QAbstractScrollArea*>(&itens)->viewport()->width());
            EXPECT_GE(itens.property("rowsShown").toInt(), 3);
        };
        itemsShown();
        EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});

        // The form has a single border; a window system that ignores that may still force a size.
        auto force = [this, &window](int width, int height) {
            window.setMinimumSize(0, 0);
            window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
            window.resize(width, height);
            QtViewWorld::Settle();
            qt.View().Refresh();
        };
        force(800, 560);
        EXPECT_EQ(window.size(), qt.View().MinimumSize(pedido));
        EXPECT_EQ(box.width(), before.width());
        itemsShown();
        EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});

        force(1400, 900);
        QWidget& observacoes = qt.WidgetOf(*pedido.pnObervacao);
        EXPECT_EQ(observacoes.width(), 1400);
        EXPECT_GE(qt.WidgetOf(*pedido.gbObservacaoExpedicao).geometry().right(), observacoes.width() - 3);
        EXPECT_EQ(box.geometry().right(), 1399 - (1016 - 1 - before.right()));
        EXPECT_EQ(box.width(), before.width());
        EXPECT_EQ(LayoutFaults(window), std::vector<std::string>{});
        situacao->SetValue(antes);
    }));
}

}  // namespace
