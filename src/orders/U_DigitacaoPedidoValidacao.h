// The order header's validation before it is stored, run by the order list's BeforePost: an
// ordered chain of checks and derivations, one member per step; the first step that fails shows
// its one message and ends the post with the silent abort (inside the record base's save the
// whole save is rolled back, rows written by earlier steps included).
#pragma once

#include <string>

#include "vcl/Dialogs.h"

class TDataSet;
class TDigitacaoPedidoCabecalho;
class TF_DigitacaoPedido;

class TValidacaoCabecalhoPedido {
public:
    TValidacaoCabecalhoPedido(TF_DigitacaoPedido& lista, TDataSet& pedido);

    // Every step in order; returns normally when all pass.
    void Executa();

    void CategoriaAtiva();
    void TipoFrete();
    void GruposIcmsItens();
    void EnderecoEntidadeCliente();
    void EnderecoCliente();
    void RegiaoVenda();
    void NumeroReservado();
    void RegiaoPermitida();
    void EquipeVenda();
    void Agente();
    void PedidoDuplicado();
    void ClienteBloqueado();
    void ClienteRemessaBloqueado();
    void ClienteDoRepresentante();
    void TabelaPreco();
    void TabelaBloqueada();
    void TabelaDoAgente();
    void CondicaoPagamento();
    void CondicaoDoCliente();
    void ParcelasCondicao();
    void CondicaoDaTabela();
    void EspecieCobranca();
    void RegrasRegiao();
    void CategoriaPedido();
    void ClienteDoAgente();
    void CategoriaEmExpedicao();
    void Credito();
    void Descontos();
    void LocalEntrega();
    void SecaoComercial();
    void Suframa();
    void PedidoAgrupado();
    void PedidoFaturado();
    void PortoExportacao();
    void SituacaoCadastroCliente();
    void SituacaoCadastroClienteRemessa();
    void OrigemRefaturamento();
    void CondicaoDesconto();
    void NotaDevolucao();
    void SetorVenda();
    void DistribuicaoRede();
    void DataEntregaObrigatoria();
    void ClienteAtivo();
    void AgenteAtivo();
    void CobrancaFrete();

private:
    void verificaEndereco(const std::string& tabela, const char* semCep, const char* semCidade);
    [[nodiscard]] bool alterado(const char* campo) const;
    void verificaEntidadeAtiva(const char* tabela, const char* chave, const char* campo, const char* mensagem);

    TF_DigitacaoPedido& lista_;
    TDataSet& pedido_;
    TDigitacaoPedidoCabecalho* form_;
    // The category returns goods processed for another owner (step of the category, read by the
    // client-of-the-agent step).
    bool retornoBeneficiamento_ = false;
};
