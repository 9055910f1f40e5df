// An order entered end to end in real windows (offscreen), through the widgets themselves: Qt
// Test's clicks and keys on the order list, the order form, the item form and the store choice,
// the real message boxes answered by clicking their buttons, and the rows checked in the database.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "order_items/U_DigitacaoPedidoDetalhesRedeLojas.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"
#include "support/Pedidos.h"
#include "support/QtViewWorld.h"

namespace {

class OrderWindowTest : public pedidostest::DemoTest {
protected:
    // Runs `step` once `ready` holds, polled each time the event loop turns (inside the modal loop
    // that is about to run); the test fails when it never comes.
    static void When(const std::function<bool()>& ready, const std::function<void()>& step, int left = 20000)
    {
        QTimer::singleShot(0, [ready, step, left] {
            if (ready()) {
                step();
            } else if (left == 0) {
                ADD_FAILURE() << "the window awaited never came up";
            } else {
                When(ready, step, left - 1);
            }
        });
    }

    // The modal window with this title is up: `step` is the user working in it.
    static void InWindow(const QString& title, const std::function<void()>& step)
    {
        When(
            [title] {
                QWidget* w = QApplication::activeModalWidget();
                return w != nullptr && w->windowTitle() == title && w->isVisible();
            },
            step);
    }

    // The message box showing `text` is answered with the button of that caption.
    static void Answer(const std::string& text, const QString& button)
    {
        When(
            [text] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                return box != nullptr && box->text().toStdString().find(text) != std::string::npos;
            },
            [button] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                for (QAbstractButton* b : box->buttons()) {
                    if (b->text().remove('&') == button) {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                }
                ADD_FAILURE() << "no button " << button.toStdString();
            });
    }

    void Click(const TControl& control) { qt.Click(qt.WidgetOf(control)); }
    void Type(const TControl& control, const std::string& text) { qt.Type(control, text); }
    void Key(const TControl& control, int key) { qt.Key(control, key); }
    // A click on the page control's tab of that caption.
    void Tab(const TPageControl& pages, const QString& caption)
    {
        auto* tabs = qt.WidgetOf(pages).findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i) == caption) {
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << caption.toStdString();
    }
    // A click in the middle of a cell of the grid pack's view.
    void ClickCell(TcxCustomGridTableView& view, int row, const TcxGridColumn& column)
    {
        qt.View().Refresh();
        const QRect cell = GridCellRect(qt.View(), view, row, column);
        ASSERT_FALSE(cell.isEmpty());
        QTest::mouseClick(GridViewport(qt.View(), view), Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    QtViewWorld qt;
};

// A new order for the Rede Sabor head office typed in the windows: its customer and category, a
// picanha item in "Detalhe Itens", the store network switched on, a store chosen and its quantity
// typed in the distribution grid, the order saved without closing it and the form left.
TEST_F(OrderWindowTest, AnOrderIsEnteredThroughTheWindowsAndStored)
{
    Entra("VENDEDOR");
    const TQtSession windows(qt.View());
    bool reached = false;
    InWindow("Digitação Pedido Venda", [&] {
        auto& lista = *F_DigitacaoPedido;
        Click(*lista.B_Localiza);
        InWindow("Detalhe Pedido", [&] {
            auto& pedido = *F_DigitacaoPedidoDetalhe;
            Click(*pedido.DBEdit4);
            Type(*pedido.DBEdit4, "910");
            Key(*pedido.DBEdit4, Qt::Key_Tab);
            Click(*pedido.DBEdit3);
            Type(*pedido.DBEdit3, "1");
            Key(*pedido.DBEdit3, Qt::Key_Tab);
            EXPECT_EQ(pedido.DBText2->Caption(), "Rede Sabor Matriz");
            InWindow("Detalhe Itens", [&] {
                auto& item = *F_DigitacaoPedidoDetalheProduto;
                Type(*item.Codigo_Produto, "1001");
                Key(*item.Codigo_Produto, Qt::Key_Tab);
                Click(*item.DBEdit2);
                Type(*item.DBEdit2, "10");
                Key(*item.DBEdit2, Qt::Key_Tab);
                Key(*item.DBEdit3, Qt::Key_Tab);
                // The item is stored; leaving the next one, empty, asks nothing and stores nothing.
                Click(*item.B_Sair);
            });
            Click(*pedido.B_Adiciona);
            Click(*pedido.ckbDistribuicaoRede);
            Tab(*pedido.PageControl1, "Distribuição Rede");
            InWindow("Redes Lojas", [&] {
                auto& lojas = *F_DigitacaoPedidoDetalhesRedeLojas;
                ClickCell(*lojas.cxGridRedesLojasDBTV, 0, *lojas.cxGridRedesLojasDBTVSELECIONADO);
                Click(*lojas.B_Adicionar);
            });
            Click(*pedido.btnDestinos);
            ClickCell(*pedido.cxGridDistribuicaoRedeDBBTV, 0, *pedido.cxGridDistribuicaoRedeDBBTVQUANTIDADE[0]);
            Type(*pedido.cxGridDistribuicaoRede, "4");
            Key(*pedido.cxGridDistribuicaoRede, Qt::Key_Return);
            Answer("Fechar o pedido?", "Não");
            Click(*pedido.B_Grava);
            Click(*pedido.B_Sair);
            reached = true;
        });
        Click(*lista.B_Novo);
        Click(*lista.B_Sair);
    });
    Ex_F_DigitacaoPedido(nullptr, 1);
    ASSERT_TRUE(reached);

    // What was stored, read on a session of its own.
    const oracle::Result stored = Db().ConnectAs("KAVRO")->Execute(
        "SELECT P.CODIGO_CLIENTE, P.SEQUENCIAL_CATEGORIA_PEDIDO, P.DISTRIBUICAO_REDE, PR.CODIGO_PRODUTO, I.QUANTIDADE, "
        "D.CODIGO_CLIENTE_1, D.QUANTIDADE_1 FROM KAVRO_VEN.PEDIDO P "
        "JOIN KAVRO_VEN.ITEM_PEDIDO I ON I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
        "JOIN KAVRO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
        "LEFT JOIN KAVRO_VEN.PEDIDO_DISTRIBUICAO_REDE D ON D.SEQUENCIAL_ITEM_PEDIDO = I.SEQUENCIAL_ITEM_PEDIDO "
        "WHERE P.CODIGO_CLIENTE = 910 AND P.SEQUENCIAL_PEDIDO <> 900");
    std::vector<std::vector<std::string>> rows;
    for (const auto& row : stored.rows) {
        rows.emplace_back();
        for (const Variant& v : row) {
            rows.back().push_back(v.IsNull() ? "NULL" : VarToStr(v));
        }
    }
    EXPECT_EQ(rows, (std::vector<std::vector<std::string>>{{"910", "1", "1", "1001", "10", "911", "4"}}));
}

}  // namespace
