# Framework units: database and text helpers, the unit-level globals.
list(APPEND KAVRO_UNIT_SOURCES
  framework/U_FuncoesBanco.cpp
  framework/U_FuncoesTexto.cpp
  framework/U_DeDadosParaJSON.cpp
  framework/U_MapaBoleto.cpp
  framework/U_FixCriticalSection.cpp
)

# The shell's forms: the dialog bases, the error form with the inconsistency list, the search forms
# the shell creates at start-up.
list(APPEND KAVRO_UNIT_SOURCES
  framework/C_Form5.cpp
  framework/C_Consult_Form5.cpp
  framework/C_Filter.cpp
  framework/C_PesquisaGlobal.cpp
  framework/C_PesquisaGlobal2.cpp
  framework/C_PesquisaGlobal5.cpp
  framework/C_PesquisaGlobalXE.cpp
  framework/U_Erro.cpp
  framework/U_ProcessarContabilizacaoInconsistencia.cpp
)

# The list and record bases with the list's criteria filter, the second-user confirmation and the
# reason dialog.
list(APPEND KAVRO_UNIT_SOURCES
  framework/C_DetailGrid5.cpp
  framework/C_EntryGrid5.cpp
  framework/C_FiltroGlobal2.cpp
  framework/U_Login_Confirmacao.cpp
  framework/U_MotivoSintegra.cpp
)
