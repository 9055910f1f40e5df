// Letters typed in real windows (offscreen) into every number box of the order form and the item
// form, tab by tab, with Qt Test's keys: none reaches its box, no message comes up, and the windows
// still pass the layout check.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "order_items/U_DigitacaoPedidoDetalheProduto.h"
#include "orders/U_DigitacaoPedidoDetalhe.h"
#include "rtl/ScopeGuard.h"
#include "shell/KavroVendas.h"
#include "support/LayoutCheck.h"
#include "support/Pedidos.h"
#include "support/QtViewWorld.h"
#include "vcl/DBCtrls.h"

namespace {

class NumberBoxesWindowTest : public pedidostest::DemoTest {
protected:
    // Runs `step` once the modal window with this title is up (polled as the event loop turns).
    static void InWindow(const QString& title, const std::function<void()>& step, int left = 20000)
    {
        QTimer::singleShot(0, [title, step, left] {
            QWidget* w = QApplication::activeModalWidget();
            if (w != nullptr && w->windowTitle() == title && w->isVisible()) {
                step();
            } else if (left == 0) {
                ADD_FAILURE() << "the window " << title.toStdString() << " never came up";
            } else {
                InWindow(title, step, left - 1);
            }
        });
    }

    // Every number box of the form that the clerk can type into, visited on each tab of `pages`
    // the form shows: letters typed into it change nothing, and no message comes up while they
    // are typed. The names of the boxes typed into are given back.
    std::vector<std::string> LettersIntoNumberBoxes(TCustomForm& form, TPageControl& pages)
    {
        std::vector<std::string> boxes;
        bool firstTab = true;
        for (int p = 0; p < pages.PageCount(); ++p) {
            TTabSheet* sheet = pages.Pages(p);
            if (!sheet->TabVisible()) {
                continue;
            }
            SelectTab(pages, *sheet);
            for (int i = 0; i < form.ComponentCount(); ++i) {
                auto* edit = dynamic_cast<TDBEdit*>(form.Components(i));
                if (edit == nullptr || NumberKeysOf(edit->Field()) == nkAny || !edit->CanFocus() || edit->ReadOnly()) {
                    continue;
                }
                // A box off the tabs is typed into once.
                if (onSheet(pages, *edit) ? !sheet->ContainsControl(edit) : !firstTab) {
                    continue;
                }
                SCOPED_TRACE(edit->Name());
                QWidget& widget = qt.WidgetOf(*edit);
                qt.Click(widget);
                const std::string before = edit->Text();
                const std::string shown = Shown(widget);
                {
                    const TRestoreValue<bool> duringTyping(typing, true);
                    qt.Type(*edit, "abc");
                }
                EXPECT_EQ(edit->Text(), before);
                EXPECT_EQ(Shown(qt.WidgetOf(*edit)), shown);
                boxes.push_back(edit->Name());
            }
            firstTab = false;
        }
        for (const std::string& fault : LayoutFaults(qt.WidgetOf(form))) {
            ADD_FAILURE() << fault;
        }
        return boxes;
    }

    // Each message box that comes up: while letters are typed a fault, noted and closed; else the
    // question of leaving a changed record is answered "Não", and what the form says of a box
    // left empty on a tab change is closed.
    void WatchMessages()
    {
        QObject::connect(&messages, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            const std::string text = box->text().toStdString();
            if (!typing && text.find("Dados alterados") != std::string::npos) {
                for (QAbstractButton* b : box->buttons()) {
                    if (b->text().remove('&') == "Não") {
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
                }
            }
            if (typing) {
                shownMessages.push_back(text);
            }
            box->reject();
        });
        messages.start(0);
    }

    void Click(const TControl& control) { qt.Click(qt.WidgetOf(control)); }

    QtViewWorld qt;
    std::vector<std::string> shownMessages;

private:
    // A click on the sheet's tab.
    void SelectTab(TPageControl& pages, const TTabSheet& sheet)
    {
        auto* tabs = qt.WidgetOf(pages).findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < tabs->count(); ++i) {
            if (tabs->tabText(i).remove('&') == QString::fromStdString(sheet.Caption()).remove('&')) {
                QTest::mouseClick(tabs, Qt::LeftButton, Qt::NoModifier, tabs->tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab " << sheet.Caption();
    }
    // Whether the control lies on one of the sheets (else it shows whatever the tab).
    static bool onSheet(const TPageControl& pages, const TControl& control)
    {
        for (int p = 0; p < pages.PageCount(); ++p) {
            if (pages.Pages(p)->ContainsControl(&control)) {
                return true;
            }
        }
        return false;
    }

    QTimer messages;
    bool typing = false;
};

TEST_F(NumberBoxesWindowTest, LettersTypedIntoEveryNumberBoxOfTheOrderAndItemFormsReachNone)
{
    Entra("VENDEDOR");
    const TQtSession windows(qt.View());
    WatchMessages();
    std::vector<std::string> novo;
    std::vector<std::string> pedido;
    std::vector<std::string> item;
    InWindow("Digitação Pedido Venda", [&] {
        auto& lista = *F_DigitacaoPedido;
        // A new order, its header boxes all open.
        InWindow("Detalhe Pedido", [&] {
            novo = LettersIntoNumberBoxes(*F_DigitacaoPedidoDetalhe, *F_DigitacaoPedidoDetalhe->PageControl1);
            Click(*F_DigitacaoPedidoDetalhe->B_Sair);
        });
        Click(*lista.B_Novo);
        // Today's order 3 and a new item of it.
        pedidostest::PesquisaSemCriterios(lista);
        ASSERT_TRUE(lista.MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(3)));
        InWindow("Detalhe Pedido", [&] {
            auto& f = *F_DigitacaoPedidoDetalhe;
            InWindow("Detalhe Itens", [&] {
                auto& i = *F_DigitacaoPedidoDetalheProduto;
                qt.Type(*i.Codigo_Produto, "1001");
                qt.Key(*i.Codigo_Produto, Qt::Key_Tab);
                item = LettersIntoNumberBoxes(i, *i.PageControl1);
                Click(*i.B_Sair);
            });
            Click(*f.B_Adiciona);
            pedido = LettersIntoNumberBoxes(f, *f.PageControl1);
            Click(*f.B_Sair);
        });
        Click(*lista.B_Altera);
        Click(*lista.B_Sair);
    });
    Ex_F_DigitacaoPedido(nullptr, 1);
    EXPECT_TRUE(shownMessages.empty()) << shownMessages.front();
    // The boxes reached: the header's codes and species, the item's quantity and price.
    auto holds = [](const std::vector<std::string>& typed, std::initializer_list<const char*> names) {
        return std::all_of(names.begin(), names.end(),
                           [&typed](const char* n) { return std::find(typed.begin(), typed.end(), n) != typed.end(); });
    };
    EXPECT_TRUE(holds(novo, {"DBEdit1", "DBEdit3", "DBEdit4", "DBEdit11"})) << testing::PrintToString(novo);
    EXPECT_TRUE(holds(pedido, {"DBEdit3", "DBEdit11"})) << testing::PrintToString(pedido);
    EXPECT_TRUE(holds(item, {"DBEdit2", "DBEdit3"})) << testing::PrintToString(item);
}

}  // namespace
