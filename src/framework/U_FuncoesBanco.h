// Database helpers: session and server values, lookups by key, sequence numbers, the key table
// KAVRO.CLAUSULA_IN and a few registry flags. Each call runs its own query on "Data_Base" and
// frees it before returning, also on failure; none keeps state between calls.
#pragma once

#include <memory>
#include <string>

#include "rtl/DateTime.h"
#include "rtl/Variant.h"

class TComponent;
class TDataSet;
class TParams;
class TPicture;
class TQuery;
class TStoredProc;

// A throw-away query on "Data_Base": the caller gives it its statement, and the pointer frees it
// on every path.
[[nodiscard]] std::unique_ptr<TQuery> NovaQuery();
// The same with its statement already given.
[[nodiscard]] std::unique_ptr<TQuery> NovaQuery(const std::string& sql);
// A query of a form: owned by `owner`, which frees it, named `name`, on "Data_Base".
[[nodiscard]] TQuery* CriaQuery(TComponent* owner, const std::string& name);
// A stored procedure of a form, the same way, calling `procedimento`.
[[nodiscard]] TStoredProc* CriaProcedimento(TComponent* owner, const std::string& name,
                                            const std::string& procedimento);

// Session and server values.
[[nodiscard]] std::string UsuarioBanco();
[[nodiscard]] int CodigoUsuarioBanco();
[[nodiscard]] Variant EmpresaAtual();
[[nodiscard]] TDateTime DataHoraServidor();
// The column of KAVRO.CONFIG_KAVRO's first row, Null without a row. Coluna is a column name.
[[nodiscard]] Variant ParametroSistema(const std::string& Coluna);
[[nodiscard]] std::string RazaoSocialEmpresa(double Codigo);
// The session user's insert, update and delete rights (true = forbidden: the column is exactly 1).
void LeDireitosUsuario(bool& NoInsert, bool& NoUpdate, bool& NoDelete);
// The session company's logo, owned by the caller; nothing when there is none or anything fails.
[[nodiscard]] std::unique_ptr<TPicture> LogotipoEmpresa();

// Lookups. Tabela and Chave are names (optionally dotted); Campo and Filtro are SQL of the calling
// code. The value always travels bound, never pasted.
[[nodiscard]] Variant BuscaValor(const std::string& Tabela, const std::string& Campo, const std::string& Chave,
                                 const std::string& Filtro, const Variant& Valor);
// One input-output parameter per column, holding the column as text; nothing without a row.
[[nodiscard]] std::unique_ptr<TParams> BuscaRegistro(const std::string& Tabela, const std::string& Campo,
                                                     const std::string& Chave, const std::string& Filtro,
                                                     const Variant& Valor);
// Every failure, an unknown sequence included, becomes "Sequence <name> não existe!".
[[nodiscard]] double ProximoSequencial(const std::string& Sequence);
// Line by line, so an occurrence spanning two lines stays; the query is closed.
void SubstituiNoSQL(TQuery& Query, const std::string& Antigo, const std::string& Novo);
// The name of a parameter of our own that none of `usados` has: the prefix and the next number
// counted in `contador`, so a statement's own parameters are never overwritten.
[[nodiscard]] std::string NomeParametroLivre(const TParams& usados, const std::string& prefixo, int& contador);
[[nodiscard]] bool RegistroAlterado(TDataSet* Query);
[[nodiscard]] Variant Iif(const Variant& Condicao, const Variant& SeVerdadeiro, const Variant& SeFalso);

// The key table. A writer clears its key before it inserts a new list.
void LimpaClausulaIn(int Chave);
// Numbers go to NUMERO, dates to DATA, texts to CARACTER; any other kind is refused with
// "Tipo de dado inválido!" before anything is written.
void InsereClausulaIn(int Chave, const Variant& Valor);

// Registry flags.
// Shows its own refusal ("Atenção" box) and gives false; 0 is true without asking the database.
[[nodiscard]] bool CategoriaPedidoAtiva(double Categoria);
[[nodiscard]] int EntidadeAtiva(double IdEntidade);
[[nodiscard]] bool EntidadeConsultaSefaz(double IdEntidade);
// Contexto: ENTIDADE, PEDIDO, ROMANEIO, EXPEDICAO, FATSAIDA, OCORIGINACAO or FATORIGINACAO, exactly.
// Empresa 0 means the session company; IdEntidade 0 means no particular entity.
[[nodiscard]] bool ConsultaSefazHabilitada(const std::string& Contexto, double Empresa, double IdEntidade);
