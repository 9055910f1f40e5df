// The order world.
#include "support/Pedidos.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "DemoDatabase.h"
#include "DemoPackages.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"
#include "shell/KavroVendas.h"

namespace pedidostest {

namespace {

// SetUp runs this script as SYSTEM to lay down the order world. It creates two companies with
// their sales parameters; only company 2 names its own order sequence. It also adds the users and
// their companies, client 10 with representatives 20 and 21, and regions, teams, price tables 1
// and 2. Last come one payment condition, billing kinds, one product and the freight modes.
// SQ_PEDIDO is dropped and created again so that its numbers start at 1001.
const char* const kMundo = R"SQL(
DROP SEQUENCE KAVRO_VEN.SQ_PEDIDO;
CREATE SEQUENCE KAVRO_VEN.SQ_PEDIDO START WITH 1001 INCREMENT BY 1;
CREATE SEQUENCE KAVRO_VEN.SQ_PEDIDO_BETA START WITH 1001 INCREMENT BY 1;
INSERT INTO KAVRO.CONFIG_KAVRO (CALCULO_FATURAMENTO, CONTROLA_NUMERACAO_PEDIDO, CODIGO_PAIS_EMPRESA, GERAR_ROMANEIO_PEDIDO) VALUES ('NORMAL', 0, 1058, 1);
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (1, 'Frigorífico Alfa', 'SC');
INSERT INTO KAVRO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, UF) VALUES (2, 'Frigorífico Beta', 'PR');
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO, VERSAO_XML_NFE) VALUES (1, 'R', 0, '4.00');
INSERT INTO KAVRO_VEN.PARAMETROS (CODIGO_EMPRESA, FILTRO_DIGITACAO_PEDIDO, FRETE_PADRAO, SQ_PEDIDO, VERSAO_XML_NFE) VALUES (2, 'E', 3, 'KAVRO_VEN.SQ_PEDIDO_BETA', '4.00');
INSERT INTO KAVRO_PCP.PARAMETROS (CODIGO_EMPRESA, EXPEDICAO_MANUAL_SIMPLIFICADA, UTILIZA_PRODUCAO_ENCOMENDA) VALUES (2, 1, 1);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VEND1', 1);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VEND1', 2);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('VEND2', 1);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('GERENTE', 1);
INSERT INTO KAVRO.EMPRESA_USUARIO (USERNAME, CODIGO_EMPRESA) VALUES ('GERENTE', 2);
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (10, 10, 'Mercado Dez Ltda', 'Mercado Dez');
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA, CGC_CPF) VALUES (20, 20, 'Agente Vinte Representações', 'Agente Vinte', '20.000.000/0001-20');
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (21, 21, 'Vendedor Um', 'Vendedor Um');
INSERT INTO KAVRO_VEN.ENTIDADE (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, FANTASIA) VALUES (22, 22, 'Vendedor Dois', 'Vendedor Dois');
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (20, 20);
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (21, 21);
INSERT INTO KAVRO_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, ID_ENTIDADE) VALUES (22, 22);
INSERT INTO KAVRO_FIN.SITUACAO_CLIENTE (SEQUENCIAL_SITUACAO_CLIENTE, DESCRICAO) VALUES (1, 'Ativo');
INSERT INTO KAVRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (1, 'Litoral');
INSERT INTO KAVRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (2, 'Oeste');
INSERT INTO KAVRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (1, 'VEND1');
INSERT INTO KAVRO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME) VALUES (9, 'Serra');
INSERT INTO KAVRO_FIN.REGIAO_USUARIO (SEQUENCIAL_REGIAO_VENDA, USUARIO) VALUES (9, 'VEND1');
INSERT INTO KAVRO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (9, 21);
INSERT INTO KAVRO_MAT.ESTADO (UF, NOME, CODIGO_REGIAO_UF) VALUES ('SC', 'Santa Catarina', 4);
INSERT INTO KAVRO_FIN.CIDADE (ID_CIDADE, CODIGO, DESCRICAO, UF, CODIGO_MUNICIPIO_IBGE) VALUES (1, '1', 'LAGES', 'SC', '4209300');
INSERT INTO KAVRO_FIN.CEP (CEP, LOGRADOURO, CODIGO_CIDADE, BAIRRO) VALUES ('88500000', 'Rua Um', 1, 'Centro');
UPDATE KAVRO_VEN.ENTIDADE SET CEP = '88500000' WHERE ID_ENTIDADE = 10;
INSERT INTO KAVRO_FIN.CLIENTE (CODIGO_CLIENTE, ID_ENTIDADE, CGC, RAZAO_SOCIAL, NOME_FANTAZIA, UF, CIDADE, ENDERECO, NUMERO, BAIRRO, CEP, TIPO_PESSOA, SEQUENCIAL_SITUACAO_CLIENTE, SEQUENCIAL_REGIAO_VENDA)
  VALUES (10, 10, '10.000.000/0001-10', 'Mercado Dez Ltda', 'Mercado Dez', 'SC', 'Lages', 'Rua Um', '10', 'Centro', '88500000', 'J', 1, 1);
INSERT INTO KAVRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (10, 20);
INSERT INTO KAVRO_FIN.CLIENTE_REPRESENTANTE (CODIGO_CLIENTE, CODIGO_REPRESENTANTE) VALUES (10, 21);
INSERT INTO KAVRO_VEN.EQUIPE_VENDA_MEMBRO (ID_EQUIPE_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 20);
INSERT INTO KAVRO_VEN.TABELA_PRECO_REPRESENTANTE (SEQUENCIAL_TABELA_PRECO, CODIGO_REPRESENTANTE) VALUES (1, 20);
INSERT INTO KAVRO_FIN.CONDICAO_SITUACAO (SEQUENCIAL_CONDICAO_PAGAMENTO, SEQUENCIAL_SITUACAO_CLIENTE) VALUES (1, 1);
INSERT INTO KAVRO_VEN.PARCELA_CONDICAO (SEQUENCIAL_CONDICAO_PAGAMENTO, PARCELA, DIAS) VALUES (1, 1, 30);
INSERT INTO KAVRO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (1, 20);
INSERT INTO KAVRO_FIN.REGIAO_REPRESENTANTE (SEQUENCIAL_REGIAO_VENDA, CODIGO_REPRESENTANTE) VALUES (2, 20);
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO_REPRESENTANTE (SEQUENCIAL_CATEGORIA_PEDIDO, CODIGO_REPRESENTANTE) VALUES (1, 20);
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, ID_ENTIDADE, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO, PERMITE_LIBERAR_PRECO_VENDA) VALUES ('VEND1', 21, 0, 0, 1, 0);
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, ID_ENTIDADE, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO) VALUES ('VEND2', 22, 1, 0, 0);
INSERT INTO KAVRO_RH.FUNCIONARIO (USERNAME, VISUALIZAR_PEDIDOS, VISUALIZA_PEDIDOS_USUARIO, CANCELAR_PEDIDO, PERMITE_LIBERAR_PRECO_VENDA) VALUES ('GERENTE', 1, 0, 1, 1);
INSERT INTO KAVRO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (1, '7', 'Equipe Sete');
INSERT INTO KAVRO_VEN.EQUIPE_VENDA (ID_EQUIPE_VENDA, CODIGO_EQUIPE_VENDA, DESCRICAO) VALUES (2, '8', 'Equipe Oito');
INSERT INTO KAVRO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE) VALUES (1, 'VEND1', 1);
INSERT INTO KAVRO_VEN.EQUIPE_VENDA_USUARIO (ID_EQUIPE_VENDA, USERNAME, VISUALIZA_PEDIDO_EQUIPE) VALUES (2, 'VEND1', 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA) VALUES (1, 1, 100, 'Tabela Padrão', 'UN', 'Q', 0);
INSERT INTO KAVRO_VEN.TABELA_PRECO (SEQUENCIAL_TABELA_PRECO, CODIGO_EMPRESA, NUMERO_TABELA, DESCRICAO, TIPO_PRECO, TIPO_QTDE_NEGOCIADA, VARIACAO_UNIDADE_VENDIDA) VALUES (2, 1, 200, 'Tabela Variável', 'UN', 'Q', 2);
INSERT INTO KAVRO_VEN.CONDICAO_PAGAMENTO (SEQUENCIAL_CONDICAO_PAGAMENTO, CODIGO_CONDICAO_PAGAMENTO, DESCRICAO) VALUES (1, '30', '30 dias');
INSERT INTO KAVRO_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO_CATEGORIA, ATIVA) VALUES (1, 'Venda', 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO, VALIDA_MINIMO_PARCELAS, VALOR_MINIMO_PARCELA) VALUES (1, 'Boleto', 'BO', 1, 1500);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA (ID_ESPECIE_COBRANCA, DESCRICAO, TIPO) VALUES (2, 'Cartão', 'CT');
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_CLIENTE (CODIGO_CLIENTE, ID_ESPECIE_COBRANCA) VALUES (10, 1);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) VALUES (20, 1, 50);
INSERT INTO KAVRO_FIN.ESPECIE_COBRANCA_REPRES (CODIGO_REPRESENTANTE, ID_ESPECIE_COBRANCA, PEDIDO_MINIMO) VALUES (21, 1, 50);
INSERT INTO KAVRO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, PESO_LIQUIDO, CODIGO_UNIDADE_MEDIDA, CODIGO_UNIDADE_PESO, SEQUENCIAL_LINHA) VALUES (1, '1001', 'Picanha resfriada', 1, 'KG', 'KG', 1);
INSERT INTO KAVRO_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (20, 1);
INSERT INTO KAVRO_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (21, 1);
INSERT INTO KAVRO_VEN.LINHA_REPRESENTANTE (CODIGO_REPRESENTANTE, SEQUENCIAL_LINHA) VALUES (22, 1);
INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VALOR_UNITARIO) VALUES (101, 1, 1, 10);
INSERT INTO KAVRO_VEN.ITEM_PRECO (ID_ITEM_PRECO, SEQUENCIAL_TABELA_PRECO, SEQUENCIAL_PRODUTO, VALOR_UNITARIO) VALUES (102, 2, 1, 10);
INSERT INTO KAVRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (0, 'Remetente (CIF)');
INSERT INTO KAVRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (1, 'Destinatário (FOB)');
INSERT INTO KAVRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (2, 'Terceiros');
INSERT INTO KAVRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (3, 'Próprio do Remetente');
INSERT INTO KAVRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (4, 'Próprio do Destinatário');
INSERT INTO KAVRO_FIS.MODALIDADE_FRETE_NFE (CODIGO_MODALIDADE_FRETE, DESCRICAO) VALUES (9, 'Sem Transporte');
COMMIT;
)SQL";

// A number as an Oracle literal (decimal point), whatever the library's format settings.
std::string Literal(double v)
{
    char buffer[32];
    // "%.10g" keeps at most 10 significant digits and trims trailing zeros. For example, 3 gives
    // "3", 2.5 gives "2.5", and 0.1+0.2 gives "0.3". Larger values come out in exponent form, such
    // as 1.23456789e+10.
    std::snprintf(buffer, sizeof buffer, "%.10g", v);
    return buffer;
}

// NULL becomes "NULL"; any other value goes through VarToStr, the same way RowsAsText handles it.
std::string Texto(const Variant& v)
{
    return v.IsNull() ? "NULL" : VarToStr(v);
}

}  // namespace

// The registry client of the list in the order world, answering as the test says.
class TConsultaCadastroFalsa : public TConsultaCadastroPedido {
public:
    // Only references are kept, so the fixture's answer queue, XML and query log must outlive this
    // object. A test can also change them after the object is made.
    TConsultaCadastroFalsa(std::deque<int>& respostas, const std::string& xml, std::vector<std::string>& consultas)
        : respostas_(respostas), xml_(xml), consultas_(consultas)
    {}
    // Logs each CNPJ it is asked about, then pops the next queued answer; when the queue is empty
    // it answers 2. The answer -2 throws a communication failure instead of returning.
    int ConsultaCNPJ(double /*Empresa*/, const std::string& CNPJ, const std::string& /*UF*/) override
    {
        consultas_.push_back(CNPJ);
        int resposta = 2;
        if (!respostas_.empty()) {
            resposta = respostas_.front();
            respostas_.pop_front();
        }
        if (resposta == -2) {
            throw Exception("Falha de comunicação com a SEFAZ");
        }
        return resposta;
    }
    [[nodiscard]] std::string XMLCadastro() const override { return xml_; }

private:
    std::deque<int>& respostas_;
    const std::string& xml_;
    std::vector<std::string>& consultas_;
};

// One fixed instant serves as both the database clock and the local clock, so dates on both sides
// agree.
TDateTime Servidor()
{
    return EncodeDateTime(2024, 6, 12, 10, 0, 0, 0);
}

// Reopens the list query with neutral filters. The company comes from the combo, the waiting,
// region and team filters are 0, and CONSULTA is 1 or 0. The date range comes from the list's two
// date fields.
void PesquisaSemCriterios(TF_DigitacaoPedido& lista, bool consulta)
{
    TQuery* q = lista.MainTable;
    // The query is closed first so the new parameter values take effect on Open.
    q->Close();
    for (const char* p :
         {"CODIGO_EMPRESA", "SOMENTE_AGUARDANDO_LIBERACAO", "CONSULTA", "REGIAO_VENDA", "CODIGO_EQUIPE_VENDA"}) {
        // These parameters are declared as float before any value is set, so each has a type
        // whatever SetValue is handed.
        q->ParamByName(p)->SetDataType(ftFloat);
    }
    q->ParamByName("CODIGO_EMPRESA")->SetValue(lista.ComboEmpresa->KeyValue());
    q->ParamByName("SOMENTE_AGUARDANDO_LIBERACAO")->SetAsFloat(0);
    q->ParamByName("CONSULTA")->SetAsFloat(consulta ? 1 : 0);
    q->ParamByName("REGIAO_VENDA")->SetAsFloat(0);
    q->ParamByName("CODIGO_EQUIPE_VENDA")->SetAsFloat(0);
    q->ParamByName("DATA")->SetAsDate(lista.Data->Date());
    q->ParamByName("DATA_FINAL")->SetAsDate(lista.DataFinal->Date());
    q->Open();
}

// Walks from the first record to Eof and returns the field as text. The cursor is left past the
// last record, so the caller's current record is lost.
std::vector<std::string> Coluna(TF_DigitacaoPedido& lista, const char* nome)
{
    std::vector<std::string> valores;
    TQuery* q = lista.MainTable;
    q->First();
    while (!q->Eof()) {
        valores.push_back(q->FieldByName(nome)->AsString());
        q->Next();
    }
    return valores;
}

void PedidosTest::SetUp()
{
    // The base setup runs first. The clock and world script come next, and only then are routines
    // replaced and the VEND1 session opened, since those steps need the data in place.
    ShellTest::SetUp();
    Db().SetClock([] { return Servidor(); });
    Db().RunScript(kMundo, "SYSTEM");
    oracle::StoredCode& code = Db().Code();
    for (const char* name :
         {"KAVRO.PKG_KAVRO.GET_NO_INSERT", "KAVRO.PKG_KAVRO.GET_NO_UPDATE", "KAVRO.PKG_KAVRO.GET_NO_DELETE"}) {
        oracle::Routine r;
        r.name = name;
        r.isFunction = true;
        // The three GET_NO_* functions always return 0, whatever they are called with.
        r.body = [](oracle::Call&) { return Variant(0); };
        code.Register(r);
    }
    host::RegisterDemoOrderPackages(Db());
    // The demo computes the price row first. Any override in precosTabela, keyed by (table,
    // product), then replaces the named columns. A column name not in ColunasPPLTabelaPreco throws
    // instead of being ignored.
    host::RegisterDemoPricePackages(Db(), [this](oracle::Call& call) {
        oracle::Row row = host::PPLTabelaPrecoDemo(call.connection, call.args.at(0), call.args.at(1));
        auto it = precosTabela.find({call.args.at(0).AsFloat(), call.args.at(1).AsFloat()});
        if (it != precosTabela.end()) {
            const std::vector<std::string>& colunas = host::ColunasPPLTabelaPreco();
            for (const auto& [coluna, valor] : it->second) {
                auto at = std::find(colunas.begin(), colunas.end(), coluna);
                if (at == colunas.end()) {
                    throw std::invalid_argument("PPL_TABELA_PRECO has no column " + coluna);
                }
                // The column's position in the name list gives its index in the row.
                row[static_cast<std::size_t>(at - colunas.begin())] = valor;
            }
        }
        return row;
    });
    // The registered routine is copied, given a new body and registered again under the same name,
    // so its signature stays as the demo packages set it.
    oracle::Routine aguardando = *code.Find("KAVRO_VEN.PKG_ITEM_PEDIDO.AGUARDANDO_LIBERACAO_PRECO");
    aguardando.body = [this](oracle::Call& call) {
        // The value comes from aguardandoLiberacao, keyed by the first argument; a missing key
        // returns 0.
        auto it = aguardandoLiberacao.find(call.args.at(0).AsFloat());
        return Variant(it == aguardandoLiberacao.end() ? 0.0 : it->second);
    };
    code.Register(aguardando);

    oracle::Routine vencimento = *code.Find("KAVRO_FIN.PKG_FINANCEIRO.VENCIMENTO_PRORROGADO");
    // Moves the due date, the second argument, forward one day at a time while its DayOfWeek is 1
    // or 7 or it is in feriados. If the date has DayOfWeek 7 and the next day is listed in
    // feriados, the loop steps past both.
    vencimento.body = [this](oracle::Call& call) {
        TDateTime data = call.args.at(1).AsDateTime();
        // DateOf drops the time, so a date in feriados matches whatever time of day the argument
        // carries.
        while (DayOfWeek(data) == 1 || DayOfWeek(data) == 7 || feriados.count(DateOf(data)) > 0) {
            data += 1;
        }
        return Variant::FromDateTime(data);
    };
    code.Register(vencimento);

    // The map is captured by reference, so values a test sets after SetUp are seen at call time; a
    // client not in the map gets 0.
    auto porCliente = [&code](const char* name, std::map<double, double>& valores) {
        oracle::Routine r = *code.Find(name);
        r.body = [&valores](oracle::Call& call) {
            auto it = valores.find(call.args.at(0).AsFloat());
            return Variant(it == valores.end() ? 0.0 : it->second);
        };
        code.Register(r);
    };
    porCliente("KAVRO_FIN.PKG_CLIENTE.LIMITE_CREDITO", limiteCredito);
    porCliente("KAVRO_FIN.PKG_CLIENTE.VALOR_DEBITO", valorDebito);
    porCliente("KAVRO_FIN.PKG_CLIENTE.PEDIDOS_PENDENTES", pedidosPendentes);
    oracle::Routine historico = *code.Find("KAVRO_VEN.ATUALIZA_HIST_CREDITO_CLIENTE");
    // Pops the next result from historicoCredito, using 1 when the queue is empty. A negative
    // result throws ORA-20010. A result of 1 also inserts a history row for the client in the
    // first argument.
    historico.body = [this](oracle::Call& call) {
        int resultado = 1;
        if (!historicoCredito.empty()) {
            resultado = historicoCredito.front();
            historicoCredito.pop_front();
        }
        if (resultado < 0) {
            throw EDBEngineError(20010, "ORA-20010: replicação indisponível");
        }
        if (resultado == 1) {
            oracle::Binds binds{{"C", call.args.at(0)}};
            call.connection.Execute(
                "INSERT INTO KAVRO_VEN.HISTORICO_LIMITE_CREDITO_RPL (ID_HISTORICO_LIMITE_CREDITO, CODIGO_CLIENTE, "
                "DATA_ATUALIZACAO, VALOR_CREDITO_TOTAL, VALOR_DEBITO_TOTAL, VALOR_DISPONIVEL, SITUACAO) VALUES "
                "(KAVRO_VEN.SQ_HISTORICO_LIMITE_CREDITO.NEXTVAL, :C, SYSDATE, 1000, 400, 600, 1)",
                binds);
        }
        // The result is written into the second argument, which the caller reads as an out value;
        // the function itself returns NULL.
        call.args.at(1) = Variant(resultado);
        return Variant::Null();
    };
    code.Register(historico);

    oracle::Routine permitida = *code.Find("KAVRO_FIN.PKG_ESPECIE_COBRANCA.ESPECIE_COBRANCA_PERMITIDA");
    permitida.body = [this](oracle::Call& call) {
        // The answer is 1 only when the (first, second) argument pair is in especiesPermitidas; a
        // NULL in either returns 0.
        if (call.args.at(0).IsNull() || call.args.at(1).IsNull()) {
            return Variant(0);
        }
        return Variant(especiesPermitidas.count({call.args.at(0).AsFloat(), call.args.at(1).AsFloat()}) > 0 ? 1 : 0);
    };
    code.Register(permitida);

    for (const char* funcao : {"DESCONTO_PROMOCIONAL", "DESCONTO_PROMOCIONAL_ATE", "DESCONTO_ESPECIAL",
                               "DESCONTO_ESPECIAL_ATE", "DESCONTO_FINANCEIRO", "DESCONTO_FINANCEIRO_ATE"}) {
        oracle::Routine r = *code.Find(std::string("KAVRO_VEN.PKG_CONDICAO_DESCONTO.") + funcao);
        // Each function takes its value from condicaoDesconto under its own name and ignores its
        // arguments; a missing name gives 0.
        r.body = [this, nome = std::string(funcao)](oracle::Call&) {
            auto it = condicaoDesconto.find(nome);
            return Variant(it == condicaoDesconto.end() ? 0.0 : it->second);
        };
        code.Register(r);
    }

    auto saldo = [this, &code](const char* nome) {
        oracle::Routine r = *code.Find(nome);
        // Both stock functions return the same rows: one per saldoEstoque entry, holding the
        // product, boxes and weight.
        r.tableBody = [this](oracle::Call&) {
            std::vector<oracle::Row> linhas;
            for (const auto& [produto, s] : saldoEstoque) {
                linhas.push_back({Variant(produto), Variant(s.caixas), Variant(s.peso)});
            }
            return linhas;
        };
        code.Register(r);
    };
    saldo("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_DISPONIVEL");
    saldo("KAVRO_MAT.PKG_SALDO_ESTOQUE.PPL_SALDO_COMERCIAL_DISPONIVEL");
    // argumento picks which call argument holds the product. A NULL product or one not in the map
    // returns nenhum: 0 for the quota, NULL for average weight and commission.
    auto porProduto = [&code](const char* nome, std::map<double, double>& valores, size_t argumento, Variant nenhum) {
        oracle::Routine r = *code.Find(nome);
        r.body = [&valores, argumento, nenhum](oracle::Call& call) {
            const Variant& produto = call.args.at(argumento);
            auto it = produto.IsNull() ? valores.end() : valores.find(produto.AsFloat());
            return it == valores.end() ? nenhum : Variant(it->second);
        };
        code.Register(r);
    };
    porProduto("KAVRO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISPONIVEL_COTA", cotaEstoque, 1, Variant(0));
    porProduto("KAVRO_VEN.PKG_ITEM_PEDIDO.PESO_MEDIO", pesoMedio, 0, Variant::Null());
    porProduto("KAVRO_VEN.PKG_PEDIDO.COMISSAO", comissaoProduto, 1, Variant::Null());
    code.Register(oracle::Procedure("KAVRO.PKG_RPL.ENABLE_REPLICATION_MODE", {}, [this](oracle::Call&) {
        // The call is recorded before the failure check, so even a failing ENABLE shows up in
        // replicacao. A test can then check the ENABLE and DISABLE order.
        replicacao.emplace_back("ENABLE");
        if (falhaReplicacao) {
            throw EDBEngineError(20011, "ORA-20011: replicação indisponível");
        }
    }));
    code.Register(oracle::Procedure("KAVRO.PKG_RPL.DISABLE_REPLICATION_MODE", {},
                                    [this](oracle::Call&) { replicacao.emplace_back("DISABLE"); }));

    // Every registry client the program creates is the fake, tied to this fixture's fields;
    // TearDown removes the factory again.
    SetCriaConsultaCadastroPedido([this](TComponent*) -> std::unique_ptr<TConsultaCadastroPedido> {
        return std::make_unique<TConsultaCadastroFalsa>(respostasSefaz, xmlSefaz, consultasSefaz);
    });

    // The program's session connects as VEND1 and is traced, and SET_EMPRESA puts it in company 1.
    host = std::make_unique<oracle::test::TracedConnection>(Db().ConnectAs("VEND1"));
    HostRun("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
    WriteSessionRows(
        {{"SERVER NAME", Variant(temp->Path())}, {"USER NAME", Variant("VEND1")}, {"LANGUAGE", Variant("1")}});
    Sync();
    // The local clock matches the database clock, so client-side and SYSDATE dates agree.
    SetLocalClock([] { return Servidor(); });
    // Saving an open order asks whether to close it; a test that closes it answers so itself.
    dialogs.AnswerAlways("Fechar o pedido?", mrNo);
}

void PedidosTest::TearDown()
{
    // The clock and factory are restored and the list form freed while the database still exists;
    // the base teardown runs last.
    ResetLocalClock();
    SetCriaConsultaCadastroPedido(nullptr);
    if (F_DigitacaoPedido != nullptr) {
        F_DigitacaoPedido->Free();
    }
    ShellTest::TearDown();
}

TF_DigitacaoPedido& PedidosTest::Lista()
{
    // The list form is created on the first call, and later calls return the same form.
    if (F_DigitacaoPedido == nullptr) {
        Ex_F_DigitacaoPedido(nullptr, 0);
    }
    return *F_DigitacaoPedido;
}

void PedidosTest::Insere(const std::string& tabela, Colunas padrao, const Colunas& colunas)
{
    for (const auto& [coluna, valor] : colunas) {
        padrao[coluna] = valor;
    }
    std::string nomes;
    std::string valores;
    // Names and values are built in one pass over the same map, so each value stays paired with
    // its column.
    for (const auto& [coluna, valor] : padrao) {
        nomes += (nomes.empty() ? "" : ", ") + coluna;
        valores += (valores.empty() ? "" : ", ") + valor;
    }
    Executa("INSERT INTO " + tabela + " (" + nomes + ") VALUES (" + valores + ");");
}

void PedidosTest::Pedido(int sequencial, const Colunas& colunas)
{
    // NUMERO_PEDIDO is the sequential number as a quoted string, so 1002 gives '1002'. The
    // emission date is the fixed clock's day with its time cut off.
    Colunas todas{{"SEQUENCIAL_PEDIDO", std::to_string(sequencial)},
                  {"NUMERO_PEDIDO", std::string("'").append(std::to_string(sequencial)).append("'")},
                  {"CODIGO_EMPRESA", "1"},
                  {"CODIGO_CLIENTE", "10"},
                  {"CODIGO_REPRESENTANTE", "20"},
                  {"SEQUENCIAL_REGIAO_VENDA", "1"},
                  {"SEQUENCIAL_CATEGORIA_PEDIDO", "1"},
                  {"SEQUENCIAL_TABELA_PRECO", "1"},
                  {"SEQUENCIAL_CONDICAO_PAGAMENTO", "1"},
                  {"ID_ESPECIE_COBRANCA", "1"},
                  {"SITUACAO", "'A'"},
                  {"FECHADO", "0"},
                  {"SITUACAO_SINTEGRA", "'H'"},
                  {"USUARIO_DIGITACAO", "'VEND2'"},
                  {"DATA_EMISSAO", "TRUNC(SYSDATE)"}};
    Insere("KAVRO_VEN.PEDIDO", todas, colunas);
}

void PedidosTest::Item(int pedido, double quantidade, double valorUnitario, const Colunas& colunas)
{
    // The item key comes from SQ_ITEM_PEDIDO, while the quantity and price go through Literal so
    // they always use a decimal point.
    Colunas todas{{"SEQUENCIAL_ITEM_PEDIDO", "KAVRO_VEN.SQ_ITEM_PEDIDO.NEXTVAL"},
                  {"SEQUENCIAL_PEDIDO", std::to_string(pedido)},
                  {"SEQUENCIAL_PRODUTO", "1"},
                  {"QUANTIDADE", Literal(quantidade)},
                  {"VALOR_UNITARIO", Literal(valorUnitario)},
                  {"TIPO_UNIDADE_MEDIDA", "'P'"},
                  {"EXPEDIDO", "0"}};
    Insere("KAVRO_VEN.ITEM_PEDIDO", todas, colunas);
}

void PedidosTest::PreencheCabecalho(int cliente)
{
    // Writes to the list's current record, giving the client and its entity code the same value
    // and fixing representative 20, table 1 (number 100), condition 1 ("30") and billing kind 1.
    TDataSet* p = Lista().MainTable;
    p->FieldByName("CODIGO_CLIENTE")->SetAsInteger(cliente);
    p->FieldByName("CODIGO_ENTIDADE_CLIENTE")->SetAsInteger(cliente);
    p->FieldByName("CODIGO_REPRESENTANTE")->SetAsInteger(20);
    p->FieldByName("NUMERO_TABELA")->SetAsInteger(100);
    p->FieldByName("CODIGO_CONDICAO_PAGAMENTO")->SetAsString("30");
    p->FieldByName("CODIGO_ENTIDADE_REPRESENTANTE")->SetAsInteger(20);
    p->FieldByName("SEQUENCIAL_CATEGORIA_PEDIDO")->SetAsInteger(1);
    p->FieldByName("SEQUENCIAL_TABELA_PRECO")->SetAsInteger(1);
    p->FieldByName("SEQUENCIAL_CONDICAO_PAGAMENTO")->SetAsInteger(1);
    p->FieldByName("ID_ESPECIE_COBRANCA")->SetAsInteger(1);
    p->FieldByName("TIPO_ESPECIE_COBRANCA")->SetAsString("BO");
    p->FieldByName("CODIGO_REGIAO_UF")->SetAsInteger(4);
    p->FieldByName("SEQUENCIAL_REGIAO_VENDA")->SetAsInteger(1);
}

void PedidosTest::SemCredito()
{
    // Blocking by limit is switched on with zero tolerance. Available credit is 1000 - 600 -
    // 400.01 = -0.01, just below zero.
    Executa(
        "UPDATE KAVRO_VEN.CATEGORIA_PEDIDO SET BLOQUEIO_POR_LIMITE = 1, TOLERANCIA = 0;\n"
        "UPDATE KAVRO_FIN.CLIENTE SET BLOQUEIO_LIMITE = 1 WHERE CODIGO_CLIENTE = 10;");
    limiteCredito[10] = 1000;
    valorDebito[10] = 600;
    pedidosPendentes[10] = 400.01;
}

void PedidosTest::Pesquisa(bool consulta)
{
    PesquisaSemCriterios(Lista(), consulta);
}

// The order numbers come out in the list's order; the cursor ends past the last record.
std::vector<std::string> PedidosTest::Listados()
{
    return Coluna(Lista(), "NUMERO_PEDIDO");
}

void PedidosTest::NovoPedido(const FormScript& script)
{
    abre(script, true);
}

void PedidosTest::Sai(FormDriver& d)
{
    // "No" is answered to the save prompt only when the list has changes; otherwise the prompt is
    // not expected.
    if (Lista().MainTable->UpdatesPending() || RegistroAlterado(Lista().MainTable)) {
        dialogs.Answer("Dados alterados. Deseja gravar o registro?", mrNo);
    }
    d.Click("B_Sair");
}

void PedidosTest::NaTela(int sequencial, const std::function<void(TF_DigitacaoPedidoDetalhe&, FormDriver&)>& script)
{
    // The test script and Sai run inside the same modal script, so the detail form is closed from
    // within its own modal loop.
    AlteraPedido(sequencial, [&](FormDriver& d) {
        script(*F_DigitacaoPedidoDetalhe, d);
        Sai(d);
    });
}

void PedidosTest::AlteraPedido(int sequencial, const FormScript& script)
{
    // The list is refreshed first. If the order is not found, a failure is added and the form is
    // not opened.
    Pesquisa();
    if (!Lista().MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(sequencial))) {
        ADD_FAILURE() << "order " << sequencial << " is not listed";
        return;
    }
    abre(script, false);
}

void PedidosTest::AlteraPedidoListado(int sequencial, const FormScript& script)
{
    // The list is used as it stands, without a refresh, so a test's own search filters stay in
    // place.
    if (!Lista().MainTable->Locate("SEQUENCIAL_PEDIDO", Variant(sequencial))) {
        ADD_FAILURE() << "order " << sequencial << " is not listed";
        return;
    }
    abre(script, false);
}

void PedidosTest::abre(const FormScript& script, bool novo)
{
    TF_DigitacaoPedido& lista = Lista();
    // A list that has not been opened yet is searched first, so NovoRegistro and AlteraRegistro
    // get an active dataset.
    if (!lista.MainTable->Active()) {
        Pesquisa();
    }
    F_DigitacaoPedidoDetalhe = NewForm<TF_DigitacaoPedidoDetalhe>(&lista);
    // The script is registered before the form is shown, so it runs when the detail form goes
    // modal.
    modals.On("F_DigitacaoPedidoDetalhe", script);
    try {
        if (novo) {
            F_DigitacaoPedidoDetalhe->NovoRegistro(lista.MainTable);
        } else {
            F_DigitacaoPedidoDetalhe->AlteraRegistro(lista.MainTable);
        }
    } catch (...) {
        // The form is freed both on an exception and on a normal return, so no detail form
        // outlives this call.
        F_DigitacaoPedidoDetalhe->Free();
        throw;
    }
    F_DigitacaoPedidoDetalhe->Free();
}

Linhas PedidosTest::Consulta(const std::string& sql)
{
    // Reads go through a separate KAVRO connection, not the traced VEND1 session, and NULLs come
    // back as "NULL".
    auto reader = Db().ConnectAs("KAVRO");
    oracle::Result r = reader->Execute(sql);
    Linhas linhas;
    for (const auto& row : r.rows) {
        std::vector<std::string> textos;
        for (const auto& v : row) {
            textos.push_back(Texto(v));
        }
        linhas.push_back(std::move(textos));
    }
    return linhas;
}

void PedidosTest::Executa(const std::string& script)
{
    // Runs as SYSTEM, like the world script.
    Db().RunScript(script, "SYSTEM");
}

void DemoTest::Entra(const char* usuario)
{
    // Installs the demo objects, data and packages from the source folder, then sets up a session
    // like PedidosTest's. This session has no server name row, and its user is the one given.
    const std::string fontes = std::getenv("KAVRO_SOURCE_DIR");
    host::InstallDemoObjects(Db(), fontes + "/schema");
    Db().RunScriptFile(fontes + "/schema/demo/demo_data.sql", "SYSTEM");
    host::RegisterDemoPackages(Db());
    host = std::make_unique<oracle::test::TracedConnection>(Db().ConnectAs(usuario));
    HostRun("BEGIN KAVRO.PKG_KAVRO.SET_EMPRESA(1); END;");
    WriteSessionRows({{"USER NAME", Variant(usuario)}, {"LANGUAGE", Variant("1")}});
    Sync();
    dialogs.AnswerAlways("Fechar o pedido?", mrNo);
}

}  // namespace pedidostest
