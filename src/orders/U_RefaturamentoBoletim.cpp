// The re-invoicing routines of the order form's bulletin mode.
#include "orders/U_RefaturamentoBoletim.h"

#include "db/Query.h"
#include "framework/U_FuncoesBanco.h"
#include "rtl/SysUtils.h"

// Both start as nullptr. The routines in this file take the screen as a parameter and read neither
// global.
TBoletimOcorrenciaLista* F_BoletimOcorrencia = nullptr;
TBoletimOcorrenciaDetalhe* F_BoletimOcorrenciaDetalhe = nullptr;

namespace {

// A marker placed as a SQL comment in most statements here, right after their first keyword.
// DesfazPedidoRefaturamento writes its own marker inline instead.
const char* const kTag = "/*PRG# 8339*/";

// An unassigned Variant becomes null, so the parameter is bound as SQL null. Null or filled values
// pass as they are.
Variant Nulo(const Variant& v)
{
    return v.IsEmpty() ? Variant::Null() : v;
}

// Runs `passo`; a failure goes on as `texto` followed by its own text.
template <class F>
void Relanca(const std::string& texto, F passo)
{
    // EAbort is caught first so it is rethrown unchanged rather than wrapped. Any other Exception
    // is replaced by a new one whose message is texto followed by the old message, so the original
    // exception type is lost. Exceptions of other types pass through untouched.
    try {
        passo();
    } catch (const EAbort&) {
        throw;
    } catch (const Exception& e) {
        throw Exception(texto + e.Message());
    }
}

}  // namespace

Variant PlacaRomaneio(const Variant& Placa)
{
    // A null value and an unassigned value both give null.
    if (Placa.IsNull() || Placa.IsEmpty()) {
        return Variant::Null();
    }
    const std::string placa = Trim(Placa.AsString());
    if (placa.size() != 7) {
        // The untrimmed original is returned, so " AB12 " stays exactly as given.
        return Placa;
    }
    // "  ABC1234 " trims to seven characters and becomes "ABC 1234"; "ABC 1234" already has eight
    // and is left alone.
    return Variant(placa.substr(0, 3) + " " + placa.substr(3, 4));
}

double BuscaRomaneioRefaturamento(TBoletimOcorrenciaDetalhe& /*Tela*/, double IdBoletim)
{
    auto q = NovaQuery();
    q->SQL().Add(std::string("SELECT ") + kTag + " BPR.SEQUENCIAL_ROMANEIO");
    q->SQL().Add("  FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO BPR");
    q->SQL().Add("  JOIN KAVRO_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = BPR.SEQUENCIAL_PEDIDO");
    q->SQL().Add(" WHERE BPR.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV");
    // NVL lets an order with a null SITUACAO pass this filter.
    q->SQL().Add("   AND NVL(P.SITUACAO, ' ') <> 'F'");
    q->SQL().Add("   AND NOT EXISTS (SELECT 1 FROM KAVRO_MAT.NOTA_SAIDA NS");
    q->SQL().Add("                    WHERE NS.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND NS.SITUACAO = 'C')");
    // When several link rows qualify, the oldest one wins.
    q->SQL().Add(" ORDER BY BPR.ID_BOLETIM_PEDIDO_REFATURADO");
    q->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(IdBoletim);
    q->Open();
    // 0 is the signal GeraRomaneioRefaturamento uses to create a new list.
    return q->IsEmpty() ? 0 : q->FieldByName("SEQUENCIAL_ROMANEIO")->AsFloat();
}

void GeraRomaneioRefaturamento(TBoletimOcorrenciaDetalhe& Tela, double SequencialPedido, double IdBoletim)
{
    double romaneio = BuscaRomaneioRefaturamento(Tela, IdBoletim);
    // A new list is made only when no reusable one exists. Otherwise the found id is used as is,
    // and the header and vehicle are never read.
    if (romaneio == 0) {
        Relanca("Problemas ao Gerar o Romaneio! \r", [&] {
            TDataSet* cabecalho = Tela.CabecalhoPedido();
            const TVeiculoBoletim veiculo = Tela.Veiculo();
            // The id is drawn from the sequence before the insert. Because it is captured by
            // reference, it outlives the lambda and is used by the linking step below.
            romaneio = ProximoSequencial("Kavro_Ven.SQ_Romaneio");
            auto q = NovaQuery();
            TStringList& sql = q->SQL();
            sql.Add(std::string("Insert Into ") + kTag + " Kavro_Ven.Romaneio");
            sql.Add(
                "  (Sequencial_Romaneio, Codigo_Empresa, Data, Data_Saida, Sequencial_Regiao_Venda, Usuario_visto,");
            sql.Add("   liberado, expedido, uf_placa, codigo_veiculo, placa_veiculo, placa_carreta, placa_carreta2,");
            sql.Add("   numero_lacre, sequencial_transportadora)");
            sql.Add("Values");
            // Data takes the database's current time, and liberado and expedido are written as 1.
            sql.Add("  (:Sequencial_Romaneio, :Codigo_Empresa, SYSDATE, :Data_Saida, :Sequencial_Regiao_Venda,");
            sql.Add("   :Usuario_visto, 1, 1, :uf_placa, :codigo_veiculo, :placa_veiculo, :placa_carreta,");
            sql.Add("   :placa_carreta2, :numero_lacre, :sequencial_transportadora)");
            q->ParamByName("Sequencial_Romaneio")->SetAsFloat(romaneio);
            q->ParamByName("Codigo_Empresa")->SetValue(cabecalho->FieldByName("Codigo_Empresa")->Value());
            q->ParamByName("Data_Saida")->SetValue(cabecalho->FieldByName("Data_Emissao")->Value());
            q->ParamByName("Sequencial_Regiao_Venda")
                ->SetValue(cabecalho->FieldByName("Sequencial_Regiao_Venda")->Value());
            q->ParamByName("Usuario_visto")->SetAsString(UsuarioBanco());
            q->ParamByName("uf_placa")->SetValue(Nulo(veiculo.uf_placa));
            q->ParamByName("codigo_veiculo")->SetValue(Nulo(veiculo.codigo_veiculo));
            // Plates go through PlacaRomaneio; the other vehicle values go through Nulo.
            q->ParamByName("placa_veiculo")->SetValue(PlacaRomaneio(veiculo.placa_veiculo));
            q->ParamByName("placa_carreta")->SetValue(PlacaRomaneio(veiculo.placa_carreta));
            q->ParamByName("placa_carreta2")->SetValue(PlacaRomaneio(veiculo.placa_carreta2));
            q->ParamByName("numero_lacre")->SetValue(Nulo(veiculo.numero_lacre));
            q->ParamByName("sequencial_transportadora")->SetValue(Nulo(veiculo.sequencial_transportadora));
            q->ExecSQL();
        });
    }
    // A failed insert has already thrown out of this routine, so this is reached with either the
    // reused id or the new one.
    if (romaneio > 0) {
        // The link is written and committed before the order itself is updated in the next block.
        RelacionaPedidoBoletimRefaturamento(Tela, romaneio, SequencialPedido, IdBoletim);
        Relanca("Problemas ao Relacionar o Pedido com o Romaneio! \r", [&] {
            auto q = NovaQuery();
            q->SQL().Add("BEGIN");
            q->SQL().Add(std::string("  UPDATE ") + kTag + " KAVRO_VEN.PEDIDO");
            // Closes the order and moves it onto this list, with its loading order set to 0.
            q->SQL().Add("     SET FECHADO = 1, ORDEM_CARREGAMENTO = 0, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
            q->SQL().Add("   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
            q->SQL().Add("END;");
            q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(romaneio);
            q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(SequencialPedido);
            q->ExecSQL();
        });
    }
}

void RelacionaPedidoBoletimRefaturamento(TBoletimOcorrenciaDetalhe& /*Tela*/, double SequencialRomaneio,
                                         double SequencialPedido, double IdBoletim)
{
    // The UPDATE matches only a row that already holds this exact bulletin, list and order, and it
    // writes the same value back. SQL%ROWCOUNT = 0 then means no such link exists, and only then
    // is one inserted. Calling this twice with the same three keys adds no second row.
    Relanca("Problemas ao Relacionar o Pedido Refaturado ao Boletim de Ocorrência! \r", [&] {
        auto q = NovaQuery();
        TStringList& sql = q->SQL();
        sql.Add("BEGIN");
        sql.Add(std::string("  UPDATE ") + kTag + " KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO");
        sql.Add("     SET SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO");
        sql.Add("   WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV");
        sql.Add("     AND SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
        sql.Add("     AND SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
        sql.Add("  IF SQL%ROWCOUNT = 0 THEN");
        sql.Add(std::string("    INSERT ") + kTag + " INTO KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO");
        sql.Add(
            "      (ID_BOLETIM_PEDIDO_REFATURADO, ID_BOLETIM_OCORRENCIA_DEV, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO)");
        sql.Add("    VALUES (KAVRO_VEN.SQ_BOLETIM_PEDIDO_REFATURADO.NEXTVAL, :ID_BOLETIM_OCORRENCIA_DEV,");
        sql.Add("            :SEQUENCIAL_ROMANEIO, :SEQUENCIAL_PEDIDO);");
        sql.Add("  END IF;");
        sql.Add("  COMMIT;");
        sql.Add("END;");
        q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(SequencialPedido);
        q->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(IdBoletim);
        q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(SequencialRomaneio);
        q->ExecSQL();
    });
}

void DesfazPedidoRefaturamento(TBoletimOcorrenciaDetalhe& Tela, double SequencialPedido)
{
    // Read once so the SQL text and the binding below agree: the bulletin parameter exists only
    // when its UPDATE was added.
    const bool mantemPendente = Tela.ControleMantemPendenteVisivel();
    auto q = NovaQuery();
    TStringList& sql = q->SQL();
    sql.Add("BEGIN");
    if (!mantemPendente) {
        sql.Add("  UPDATE /*PRG# 8321*/ KAVRO_VEN.BOLETIM_OCORRENCIA_DEV SET PENDENTE_REFATURAMENTO = 0");
        sql.Add("   WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV;");
    }
    // Link rows are removed first, then the items, then the order: children before their parent.
    sql.Add(
        "  DELETE /*PRG# 8321*/ FROM KAVRO_VEN.BOLETIM_PEDIDO_REFATURADO WHERE SEQUENCIAL_PEDIDO = "
        ":SEQUENCIAL_PEDIDO;");
    sql.Add(
        "  UPDATE /*PRG# 8321*/ KAVRO_VEN.ITEM_PEDIDO SET EXPEDIDO = 0, QUANTIDADE_EXPEDIDO = 0, QUANTIDADE_PESO = 0");
    sql.Add("   WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add("  DELETE /*PRG# 8321*/ FROM KAVRO_VEN.ITEM_PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add("  DELETE /*PRG# 8321*/ FROM KAVRO_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO;");
    sql.Add("  COMMIT;");
    sql.Add("END;");
    if (!mantemPendente) {
        q->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(Tela.IdBoletimOcorrenciaDev());
    }
    q->ParamByName("SEQUENCIAL_PEDIDO")->SetAsFloat(SequencialPedido);
    q->ExecSQL();
    // Refreshes the screen's re-invoicing values after the commit.
    AtualizaSituacaoRefaturamento(Tela);
}

void AtualizaSituacaoRefaturamento(TBoletimOcorrenciaDetalhe& Tela)
{
    auto q = NovaQuery();
    q->SQL().Add(std::string("SELECT ") + kTag + " B.PENDENTE_REFATURAMENTO,");
    // 'SIM' needs REFATURAMENTO 1 and PENDENTE_REFATURAMENTO 0, with nulls counting as 0. So 1
    // with a null pending flag gives 'SIM', and 1 with pending 1 gives 'NÃO'.
    q->SQL().Add("       CASE WHEN NVL(B.REFATURAMENTO, 0) = 1 AND NVL(B.PENDENTE_REFATURAMENTO, 0) = 0");
    q->SQL().Add("            THEN 'SIM' ELSE 'NÃO' END DESC_RAFATURAMENTO");
    q->SQL().Add("  FROM KAVRO_VEN.BOLETIM_OCORRENCIA_DEV B");
    q->SQL().Add(" WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV");
    q->ParamByName("ID_BOLETIM_OCORRENCIA_DEV")->SetAsFloat(Tela.IdBoletimOcorrenciaDev());
    q->Open();
    // Nothing is written when the bulletin row is missing or the screen is not editing it. The
    // pending flag is passed on raw, null included.
    if (!q->IsEmpty() && Tela.BoletimEditando()) {
        Tela.EscreveSituacaoRefaturamento(q->FieldByName("PENDENTE_REFATURAMENTO")->Value(),
                                          q->FieldByName("DESC_RAFATURAMENTO")->AsString());
    }
}
