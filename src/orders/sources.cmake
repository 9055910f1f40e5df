# The order list with the order header dataset, and the order form.
list(APPEND KAVRO_UNIT_SOURCES
  orders/U_DigitacaoPedido.cpp
  orders/U_DigitacaoPedidoValidacao.cpp
  orders/U_DigitacaoPedidoDetalhe.cpp
)
