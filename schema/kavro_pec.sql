-- Schema KAVRO_PEC: livestock. The slaughter destinations an order item may be meant for.

CREATE TABLE KAVRO_PEC.DESTINO_ABATE (
  ID_DESTINO_ABATE NUMBER(10) NOT NULL,
  DESCRICAO        VARCHAR2(100),
  SIGLA            VARCHAR2(10),
  ATIVO            NUMBER(1),
  CONSTRAINT PK_DESTINO_ABATE PRIMARY KEY (ID_DESTINO_ABATE)
);
