var i, j: Integer;
begin
  j := 0;
  try
    i := 10 div j;
  except
    Writeln('caught ' + ExceptionMessage);
  end;
  try
    try
      RaiseException('again');
    finally
      Writeln('finally');
    end;
  except
    Writeln(ExceptionMessage);
  end;
end.
