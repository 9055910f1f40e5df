-- Schema KAVRO_PCP: production. The incoming lots (batches of the plants), each linked to the
-- order item it serves; a printed certificate or guide stamps its kind and number on them.

CREATE TABLE KAVRO_PCP.LOTE_ENTRADA (
  ID_LOTE_ENTRADA     NUMBER(10) NOT NULL,
  ID_ITEM_PEDIDO_LOTE NUMBER(10),
  CODIGO_SIF          VARCHAR2(10),
  TIPO_DOCUMENTO      VARCHAR2(1),
  NUMERO_DOCUMENTO    NUMBER(10),
  CONSTRAINT PK_LOTE_ENTRADA PRIMARY KEY (ID_LOTE_ENTRADA)
);
CREATE INDEX KAVRO_PCP.IX_LOTE_ENTRADA_ITEM ON KAVRO_PCP.LOTE_ENTRADA (ID_ITEM_PEDIDO_LOTE);
