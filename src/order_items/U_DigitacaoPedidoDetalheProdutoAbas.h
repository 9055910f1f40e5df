// The item form "Detalhe Itens" as its tab units reach it: the item stored before a tab's work,
// the item's product, the focus after a refusal and the lock of the expedition form. The item form
// implements it and hands itself to each tab unit it builds.
#pragma once

class TDetalheProdutoAbas {
public:
    // Stores the item (every item check runs) and puts it back into edit, when it is being edited:
    // the rows a tab writes point at the stored item.
    virtual void GravaItemAntes() = 0;
    // The item's product, by its sequence.
    [[nodiscard]] virtual double SequencialProduto() const = 0;
    // The focus on the product of a new item, or on the quantity of one being changed.
    virtual void FocaEditAposMensagem() = 0;
    // The expedition form stays as it is, whatever the user's right to choose it.
    virtual void TravaFormaExpedicao() = 0;

protected:
    TDetalheProdutoAbas() = default;
    ~TDetalheProdutoAbas() = default;
};
